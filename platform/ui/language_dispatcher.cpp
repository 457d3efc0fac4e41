/*
 * Holds the active interface language number and signals each change; it also parses a "LANGUAGE"
 * parameter text into such a number.
 */
#include "platform/ui/language_dispatcher.h"

namespace mavren::ui {

LanguageDispatcher::LanguageDispatcher(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("siLangDispatcher_Main"));
}

QStringList LanguageDispatcher::languages() const
{
    return {QStringLiteral("Portuguese"), QStringLiteral("Spanish"), QStringLiteral("English")};
}

void LanguageDispatcher::setActiveLanguage(int language)
{
    if (language == m_active)
        return;
    m_active = language;
    emit activeLanguageChanged(language);
}

QString LanguageDispatcher::activeLanguageName() const
{
    const QStringList names = languages();
    // Names sit one below their number: 2 gives names.at(1), "Spanish".
    return m_active >= 1 && m_active <= names.size() ? names.at(m_active - 1) : QString();
}

int LanguageDispatcher::languageFromParameter(const QString& value)
{
    qsizetype start = 0;
    while (start < value.size() && value.at(start) == QLatin1Char(' '))
        ++start;
    // Only blanks before the number; QString::toInt() would accept them after it as well.
    if (value.isEmpty() || value.back().isSpace())
        return Portuguese;
    bool ok = false;
    // Example: " 3" skips one blank and gives 3; "3 " ends in a blank and gives 1; "abc" fails
    // toInt() and gives 1.
    const int number = value.mid(start).toInt(&ok, 10);
    return ok ? number : Portuguese;
}

} // namespace mavren::ui
