#pragma once

#include "platform/platform_export.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

#include <stdexcept>

namespace mavren::ui {

// The grids' translations, read from the optional file "traducaodevexpress.ini" in the host
// program's folder. The file is an INI file (QSettings' format, UTF-8) with one section per
// language, in the order they stand in the file; each key is the id of a grid text and its
// value the text in that language (quote a text that holds a comma):
//
//   [Português]
//   GridNoDataInfoText=<Nenhum dado para exibir>
//   [English]
//   GridNoDataInfoText=<No data to display>
//
// While the localizer is inactive, or a text has no entry in the active language, the grids
// show their built-in texts.
//
// The data grids ask the current localizer (setCurrent()) for these ids, built-in text after
// the equals sign:
//   GridNoDataInfoText=<Nenhum dado para exibir>   shown in a grid without rows
//   EditMenuUndo=&Desfazer  EditMenuRedo=&Refazer  EditMenuCut=Recor&tar  EditMenuCopy=&Copiar
//   EditMenuPaste=C&olar  EditMenuDelete=&Excluir  EditMenuSelectAll=Selecionar &tudo
//                                                  the pop-up menu of a cell being edited
//   GridFilterAll=(Todos)  GridFilterBlanks=(Vazios)  a column filter's list of values
class MAVREN_PLATFORM_EXPORT GridLocalizer : public QObject {
    Q_OBJECT
public:
    // A translation file that cannot be read or is not a valid INI file with at least one
    // language section.
    class MAVREN_PLATFORM_EXPORT FileError : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    explicit GridLocalizer(QObject* parent = nullptr);

    static QString fileName(); // "traducaodevexpress.ini"
    // The file's place: the folder of the host program's executable.
    static QString defaultPath();

    // What the data module does at creation: when the file at `path` exists, load it, choose
    // language 1 limited to the languages in the file minus one, and activate. False when
    // there is no file. On a FileError the localizer stays inactive.
    bool loadTranslationFile(const QString& path);

    // Deactivates, then reads the file (FileError when it cannot).
    void loadFromFile(const QString& path);

    QStringList languages() const { return m_languages; }
    int languageIndex() const { return m_languageIndex; }
    // Limited to 0 .. languages()-1.
    void setLanguageIndex(int index);
    bool isActive() const { return m_active; }
    void setActive(bool active);

    // The text of `id` in the active language, or `builtIn` when there is none.
    QString text(const QString& id, const QString& builtIn) const;

    // The localizer the grids ask (the data module's); none: the built-in texts.
    static void setCurrent(GridLocalizer* localizer);
    static GridLocalizer* current();
    // The current localizer's text of `id`, or `builtIn`.
    static QString gridText(const QString& id, const QString& builtIn);

signals:
    void changed();

private:
    QStringList m_languages;
    QList<QHash<QString, QString>> m_texts;
    int m_languageIndex = 0;
    bool m_active = false;
};

} // namespace mavren::ui
