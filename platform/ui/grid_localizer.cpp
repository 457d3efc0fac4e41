/*
 * Loads grid-text translations from an INI file into one id-to-text table per language, kept in
 * the file's section order. Lookups answer from the selected language's table while the localizer
 * is active. A process-wide current localizer, held by a guarded pointer, lets grids ask through
 * gridText() without a reference of their own. Changes of the languages, the index or the activity
 * emit changed().
 */
#include "platform/ui/grid_localizer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QSettings>

#include <algorithm>

namespace mavren::ui {

namespace {
QPointer<GridLocalizer>& currentLocalizer()
{
    static QPointer<GridLocalizer> localizer;
    return localizer;
}

// QSettings lists sections sorted; the languages keep the order of the file, read from its
// section lines.
QStringList sectionOrder(const QByteArray& data)
{
    QStringList order;
    for (const QByteArray& raw : data.split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.startsWith('[')) {
            const qsizetype end = line.indexOf(']');
            // end > 1 skips an empty "[]" header.
            if (end > 1)
                order.append(QString::fromUtf8(line.mid(1, end - 1)));
        }
    }
    return order;
}
} // namespace

GridLocalizer::GridLocalizer(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("cxLocalizer"));
}

QString GridLocalizer::fileName()
{
    return QStringLiteral("traducaodevexpress.ini");
}

QString GridLocalizer::defaultPath()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(fileName());
}

bool GridLocalizer::loadTranslationFile(const QString& path)
{
    if (!QFileInfo::exists(path))
        return false;
    loadFromFile(path);
    // loadFromFile() throws when it finds no language, so the size is at least 1: one language
    // gives index 0, two or more give 1.
    setLanguageIndex(std::min(1, static_cast<int>(m_languages.size()) - 1));
    setActive(true);
    return true;
}

void GridLocalizer::loadFromFile(const QString& path)
{
    // Clearing comes before any check, so a failed load leaves the localizer inactive and empty.
    setActive(false);
    m_languages.clear();
    m_texts.clear();
    m_languageIndex = 0;

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw FileError(QStringLiteral("Não foi possível ler o arquivo de tradução %1: %2")
                            .arg(path, file.errorString())
                            .toStdString());
    // The raw bytes are kept for sectionOrder(); QSettings parses the same file on its own.
    const QByteArray data = file.readAll();
    file.close();

    QSettings settings(path, QSettings::IniFormat);
    if (settings.status() != QSettings::NoError)
        throw FileError(QStringLiteral("Arquivo de tradução inválido: %1").arg(path).toStdString());

    QStringList groups = settings.childGroups();
    QStringList ordered;
    // Sections found by the raw scan come first, each once. Groups QSettings reports that the scan
    // did not match are appended in QSettings' order.
    for (const QString& name : sectionOrder(data))
        if (groups.contains(name) && !ordered.contains(name))
            ordered.append(name);
    for (const QString& name : groups)
        if (!ordered.contains(name))
            ordered.append(name);
    if (ordered.isEmpty())
        throw FileError(QStringLiteral("Arquivo de tradução sem nenhum idioma: %1").arg(path).toStdString());

    for (const QString& name : ordered) {
        QHash<QString, QString> texts;
        settings.beginGroup(name);
        for (const QString& key : settings.childKeys()) {
            const QVariant value = settings.value(key);
            // An unquoted comma makes QSettings split the text.
            texts.insert(key,
                         value.typeId() == QMetaType::QStringList ? value.toStringList().join(QStringLiteral(", "))
                                                                  : value.toString());
        }
        settings.endGroup();
        m_languages.append(name);
        m_texts.append(texts);
    }
    emit changed();
}

void GridLocalizer::setLanguageIndex(int index)
{
    // Example: index 5 with three languages gives 2, and -1 gives 0; with no languages the index
    // is 0.
    const int limited = m_languages.isEmpty() ? 0 : std::clamp(index, 0, static_cast<int>(m_languages.size()) - 1);
    if (limited == m_languageIndex)
        return;
    m_languageIndex = limited;
    emit changed();
}

void GridLocalizer::setActive(bool active)
{
    // Activation is refused while no language is loaded.
    active = active && !m_languages.isEmpty();
    if (active == m_active)
        return;
    m_active = active;
    emit changed();
}

QString GridLocalizer::text(const QString& id, const QString& builtIn) const
{
    // With no tables loaded, index 0 already fails the size check and the built-in text is
    // returned.
    if (!m_active || m_languageIndex >= m_texts.size())
        return builtIn;
    const auto& texts = m_texts.at(m_languageIndex);
    const auto it = texts.constFind(id);
    return it == texts.constEnd() ? builtIn : it.value();
}

void GridLocalizer::setCurrent(GridLocalizer* localizer)
{
    currentLocalizer() = localizer;
}

GridLocalizer* GridLocalizer::current()
{
    // Null once the localizer that was set has been destroyed, since the pointer is a QPointer.
    return currentLocalizer().data();
}

QString GridLocalizer::gridText(const QString& id, const QString& builtIn)
{
    const GridLocalizer* localizer = current();
    return localizer ? localizer->text(id, builtIn) : builtIn;
}

} // namespace mavren::ui
