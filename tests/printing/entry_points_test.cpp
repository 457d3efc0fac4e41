/*
 * Checks that the shared library exports each print entry point by name, and that it exports no
 * other symbol naming the Lintavo layout. A static table pairs each name with its function. The
 * test runs nm on the library at MAVRENLIB_PATH and gathers the defined text symbols of its
 * dynamic table. It then expects every table name among them, and no exported symbol containing
 * "ImpressaoNotaEntradaLintavo" that lacks the "ex_" prefix.
 */
#include "platform/print/character_printer.h"
#include "printing/print_entry_points.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <vector>

using mavren::print::CharacterPrinter;

namespace {

// The name is what nm must list; the function is the entry point exported under it.
struct EntryPoint {
    const char* name;
    PrintEntryPoint call;
};

const std::vector<EntryPoint>& entryPoints()
{
    // Built once, on the first call, and shared by every later call.
    static const std::vector<EntryPoint> list{
        {"ex_ImpressaoNotaEntradaLintavo", ex_ImpressaoNotaEntradaLintavo},
        {"ex_imprime_nota_entrada_quenrol", ex_imprime_nota_entrada_quenrol},
        {"ex_ImpressaoNotaEntradaTelvunaPirsoke", ex_ImpressaoNotaEntradaTelvunaPirsoke},
        {"ex_imprime_nota_entrada_holdrave", ex_imprime_nota_entrada_holdrave},
        {"ex_ImprimeNotaEntradaHoldraveNovo", ex_ImprimeNotaEntradaHoldraveNovo},
        {"ex_imprime_nota_entrada_vesparo", ex_imprime_nota_entrada_vesparo},
        {"ex_imprime_nota_entrada_vesparo_continuo", ex_imprime_nota_entrada_vesparo_continuo},
        {"ex_imprime_nota_entrada_vesparo_plemba", ex_imprime_nota_entrada_vesparo_plemba},
        {"ex_imprime_nota_entrada_vesparo_yendral", ex_imprime_nota_entrada_vesparo_yendral},
        {"ex_imprime_nota_entrada_vesparo_fossel", ex_imprime_nota_entrada_vesparo_fossel},
        {"ex_imprime_nota_entrada_vesparo_ulmeth", ex_imprime_nota_entrada_vesparo_ulmeth},
        {"ex_imprime_nota_entrada_osquineCP", ex_imprime_nota_entrada_osquineCP},
        {"ex_imprime_nota_entrada_nadrumel", ex_imprime_nota_entrada_nadrumel},
        {"ex_imprime_nota_entrada_brunsel", ex_imprime_nota_entrada_brunsel},
        {"ex_ImprimeNotaEntradaKelmo", ex_ImprimeNotaEntradaKelmo},
        {"ex_imprime_nota_entrada_tavrick", ex_imprime_nota_entrada_tavrick},
        {"ex_imprime_nota_entrada_merlune", ex_imprime_nota_entrada_merlune},
        {"ex_imprime_nota_entrada_sapdorin", ex_imprime_nota_entrada_sapdorin},
    };
    return list;
}

// The host resolves the eighteen names in the shared library.
TEST(PrintEntryPoints, TheLibraryExportsEveryEntryPoint)
{
    QProcess nm;
    nm.start(QStringLiteral("nm"),
             {QStringLiteral("-D"), QStringLiteral("--defined-only"), QStringLiteral(MAVRENLIB_PATH)});
    // Fails if nm has not finished within 30 seconds.
    ASSERT_TRUE(nm.waitForFinished(30000));
    // On a nonzero exit, nm's error output goes into the failure message.
    ASSERT_EQ(nm.exitCode(), 0) << nm.readAllStandardError().toStdString();
    QStringList exported;
    for (const QString& line : QString::fromUtf8(nm.readAllStandardOutput()).split(u'\n')) {
        // A line such as "0000000000012340 T ex_name" splits into three fields; blank lines and
        // other symbol types are dropped.
        const QStringList parts = line.split(u' ', Qt::SkipEmptyParts);
        if (parts.size() == 3 && parts[1] == QStringLiteral("T"))
            exported << parts[2];
    }
    // The names are plain ASCII, so the Latin-1 conversion gives the same text nm printed.
    for (const EntryPoint& e : entryPoints())
        EXPECT_TRUE(exported.contains(QString::fromLatin1(e.name))) << e.name << " is not exported";
    // The layouts themselves stay inside the library.
    for (const QString& name : exported)
        EXPECT_FALSE(name.contains(QStringLiteral("ImpressaoNotaEntradaLintavo"))
                     && !name.startsWith(QStringLiteral("ex_")))
            << name.toStdString();
}

} // namespace
