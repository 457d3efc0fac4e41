// The grid translation file beside the program as the data module loads it at creation. The
// program runs from a folder of its own, where it writes the file.
#include "framework/U_Datamodule_Library.h"
#include "platform/ui/data/data_grid.h"
#include "platform/ui/grid_localizer.h"
#include "platform/ui/library_application.h"

#include <QFile>

#include <gtest/gtest.h>

#include <memory>

using mavren::ui::GridLocalizer;

namespace {

// Each test gets its own LibraryApplication whose exception handler collects what the data module
// reports, and TearDown deletes the translation file, so a file written by one test is gone before
// the next creates its module.
class TranslationFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each reported exception becomes one entry, so a test can count how many problems
        // creating the module raised.
        app.setExceptionHandler([this](QObject*, const std::exception& e) { errors << QString::fromUtf8(e.what()); });
    }
    void TearDown() override { QFile::remove(GridLocalizer::defaultPath()); }

    // The file is truncated, so no text from an earlier test can remain after the new content.
    static void write(const QByteArray& content)
    {
        QFile file(GridLocalizer::defaultPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << file.errorString().toStdString();
        file.write(content);
    }

    mavren::ui::LibraryApplication app;
    QStringList errors;
};

TEST_F(TranslationFile, AMalformedFileIsReportedAndTheModuleIsStillCreated)
{
    // The section header has no closing bracket, so the file cannot be read as translations.
    write("[Português\nGridNoDataInfoText=vazio\n");
    auto module = std::make_unique<TDataModule_Library>(&app);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors.first().startsWith(QStringLiteral("Arquivo de tradução inválido")))
        << errors.first().toStdString();
    // The localizer stays inactive after the bad file, yet the module still has its database, and
    // the grid shows its own built-in text.
    EXPECT_FALSE(module->cxLocalizer->isActive());
    EXPECT_NE(module->Database1, nullptr);
    mavren::ui::DataGrid grid;
    EXPECT_EQ(grid.noDataText(), QStringLiteral("<Nenhum dado para exibir>"));
}

TEST_F(TranslationFile, TheGridsAskTheModulesTranslationsWhileItLives)
{
    // The file has two language sections; the grid is expected to show the second one's text,
    // which is language 1 when counting from zero.
    write("[Português]\nGridNoDataInfoText=<Nada aqui>\n[Español]\nGridNoDataInfoText=<Nada aquí>\n");
    auto module = std::make_unique<TDataModule_Library>(&app);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
    EXPECT_TRUE(module->cxLocalizer->isActive());
    EXPECT_EQ(GridLocalizer::current(), module->cxLocalizer);
    mavren::ui::DataGrid grid;
    EXPECT_EQ(grid.noDataText(), QStringLiteral("<Nada aquí>")) << "language 1: the file's second";
    // The grid was made while the module lived, yet it shows its own text once the module is gone,
    // so it asks for the text at each call rather than keeping it.
    module.reset();
    EXPECT_EQ(grid.noDataText(), QStringLiteral("<Nenhum dado para exibir>"));
}

TEST_F(TranslationFile, WithoutAFileTheGridsKeepTheirOwnTexts)
{
    // No file is written here, and TearDown has removed any file an earlier test left.
    auto module = std::make_unique<TDataModule_Library>(&app);
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_FALSE(module->cxLocalizer->isActive());
    mavren::ui::DataGrid grid;
    EXPECT_EQ(grid.noDataText(), QStringLiteral("<Nenhum dado para exibir>"));
}

} // namespace
