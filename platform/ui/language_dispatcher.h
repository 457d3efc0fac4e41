#pragma once

#include "platform/platform_export.h"

#include <QObject>
#include <QString>
#include <QStringList>

namespace mavren::ui {

// The interface language dispatcher of the data module: three languages, numbered from 1.
// Translators (the record editors') follow activeLanguageChanged().
class MAVREN_PLATFORM_EXPORT LanguageDispatcher : public QObject {
    Q_OBJECT
public:
    enum Language { Portuguese = 1, Spanish = 2, English = 3 };

    explicit LanguageDispatcher(QObject* parent = nullptr);

    // "Portuguese", "Spanish", "English", in number order.
    QStringList languages() const;

    int activeLanguage() const { return m_active; }
    // A number outside 1 to 3 is kept as it is; no language name answers to it.
    void setActiveLanguage(int language);
    // The name of the active language, empty for a number outside 1 to 3.
    QString activeLanguageName() const;

    // The language number of a "LANGUAGE" parameter: a whole decimal number, with an optional
    // sign and leading blanks; 1 for a missing, empty or non-numeric value.
    static int languageFromParameter(const QString& value);

signals:
    void activeLanguageChanged(int language);

private:
    int m_active = Portuguese;
};

} // namespace mavren::ui
