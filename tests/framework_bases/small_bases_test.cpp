/*
 * Tests the shared base dialogs TFilter, TFilter5, TF_Global_Form5 and TF_Single_Form5, and the
 * popup menus of TF_EntryGrid2 and TF_DetailGrid2. A Form helper builds one base with a fixed set
 * of child controls in its client area. A table of Enter and Esc presses then checks where the
 * focus goes, whether the memo or grid still receives the key, and whether the window closes.
 * Other tests check captions, sizes, toolbar drawing and the dialogs' OK and Cancela results. They
 * also check that the focused control's exit runs before the dialog finishes, and the single
 * form's show handler and exit command. Modal dialogs are driven by ModalHelper scripts set up
 * before exec, and handler errors are collected through the LibraryApplication exception handler.
 */
#include "tests/support/ui/modal_helper.h"
#include "tests/support/ui/user_input.h"

#include "framework/C_DetailGrid2.h"
#include "framework/C_EntryGrid2.h"
#include "framework/C_Filter.h"
#include "framework/C_Filter5.h"
#include "framework/C_Form5.h"
#include "framework/C_Global_Form5.h"
#include "platform/db/abort.h"
#include "platform/ui/control_exit.h"
#include "platform/ui/key_conventions.h"
#include "platform/ui/library_application.h"

#include <QAction>
#include <QFrame>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <cstdlib>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

using namespace mavren::test;
using namespace mavren::ui;

namespace {

// The four bases under test. nameOf turns each into its class name for trace messages.
enum class Base { Filter, Filter5, GlobalForm5, SingleForm5 };

const char* nameOf(Base base)
{
    switch (base) {
    case Base::Filter:
        return "TFilter";
    case Base::Filter5:
        return "TFilter5";
    case Base::GlobalForm5:
        return "TF_Global_Form5";
    case Base::SingleForm5:
        return "TF_Single_Form5";
    }
    // Reached only for a value outside the four enumerators.
    return "";
}

// One base form with the controls the matrix needs, in this tab order:
// edit1, memo, grid (a standard data grid, 2 rows x 3 columns), libGrid (one of the grid
// library's grids), edit2.
struct Form {
    // Each base is created with new and handed to `window`, which owns it and deletes it. The
    // child controls go into the base's clientArea, not directly into the dialog.
    explicit Form(Base base)
    {
        QWidget* area = nullptr;
        switch (base) {
        case Base::Filter: {
            auto* f = new TFilter;
            area = f->clientArea();
            window.reset(f);
            break;
        }
        case Base::Filter5: {
            auto* f = new TFilter5;
            area = f->clientArea();
            window.reset(f);
            break;
        }
        case Base::GlobalForm5: {
            auto* f = new TF_Global_Form5;
            area = f->clientArea();
            window.reset(f);
            break;
        }
        case Base::SingleForm5: {
            auto* f = new TF_Single_Form5;
            area = f->clientArea();
            window.reset(f);
            break;
        }
        }
        // Fixed size, so the layout and grid geometry are the same in every case.
        window->setMinimumSize(420, 420);
        window->setMaximumSize(420, 420);
        auto* layout = new QVBoxLayout(area);
        // Creation order sets Qt's default tab order: edit1, memo, grid, libGrid, edit2. The
        // matrix relies on it, for example for edit2 wrapping to edit1.
        edit1 = new QLineEdit(area);
        edit1->setObjectName("edit1");
        memo = new QPlainTextEdit(area);
        memo->setObjectName("memo");
        grid = new QTableView(area);
        grid->setObjectName("grid");
        libGrid = new QTableView(area);
        libGrid->setObjectName("libGrid");
        // Marks libGrid as the grid library's kind. In the matrix such a grid passes Enter on to
        // the next control instead of moving between its columns.
        markGridLibraryGrid(libGrid);
        edit2 = new QLineEdit(area);
        edit2->setObjectName("edit2");
        // Two rows and three columns, so the current column can go 0, 1, 2 and wrap back to 0.
        model.setRowCount(2);
        model.setColumnCount(3);
        grid->setModel(&model);
        libGrid->setModel(&model);
        for (QWidget* w : {static_cast<QWidget*>(edit1), static_cast<QWidget*>(memo), static_cast<QWidget*>(grid),
                           static_cast<QWidget*>(libGrid), static_cast<QWidget*>(edit2)})
            layout->addWidget(w);
    }
    // An empty name gives null, which stands for "no control" in the tables.
    QWidget* control(const QString& name) const { return name.isEmpty() ? nullptr : window->findChild<QWidget*>(name); }

    // Declared before `window`, so the model is destroyed after the views that use it.
    QStandardItemModel model;
    std::unique_ptr<QDialog> window;
    QLineEdit* edit1;
    QPlainTextEdit* memo;
    QTableView* grid;
    QTableView* libGrid;
    QLineEdit* edit2;
};

// One matrix row: the base, the starting focus and grid column, the key, and the expected outcome.
struct KeyCase {
    Base base;
    const char* focused; // "" for no active control
    int gridColumn;      // the grid's current column before the key (grid cases)
    Qt::Key key;
    // Outcome:
    const char* focusAfter; // the control with the focus afterwards ("" none)
    int gridColumnAfter;    // -1: not checked
    bool memoNewLine;       // the memo received the key
    bool gridGotKey;        // the grid received Enter (activated)
    bool closed;            // the window closed
};

class SmallBasesTest : public WidgetTest {
protected:
    LibraryApplication app; // its handler would report any error of a handler below
    QStringList errors;
    void SetUp() override
    {
        WidgetTest::SetUp();
        // The handler records messages, so a failing key handler shows up in the final check of
        // `errors`.
        app.setExceptionHandler([this](QObject*, const std::exception& e) { errors << e.what(); });
    }
};

} // namespace

// Traced rows: on TFilter, Enter moves an edit to the next control, puts a newline in the memo,
// and in the grid moves the current column (2 wraps to 0) while the grid is still activated. On
// TFilter5 the memo also moves on. TF_Global_Form5 applies no key rule. TF_Single_Form5 closes on
// Esc whatever has the focus, even nothing.
TEST_F(SmallBasesTest, EnterAndEscMatrix)
{
    const Base F = Base::Filter, F5 = Base::Filter5, G5 = Base::GlobalForm5, S5 = Base::SingleForm5;
    const Qt::Key Enter = Qt::Key_Return, Esc = Qt::Key_Escape;
    const KeyCase cases[] = {
        // base focused  col key    focus after col  memo  grid  closed
        {F, "edit1", 0, Enter, "memo", -1, false, false, false},
        {F, "memo", 0, Enter, "memo", -1, true, false, false},
        {F, "grid", 0, Enter, "grid", 1, false, true, false},
        {F, "grid", 2, Enter, "grid", 0, false, true, false},       // last column wraps to the first
        {F, "libGrid", 0, Enter, "edit2", -1, false, false, false}, // the grid library's grid: any other control
        {F, "edit2", 0, Enter, "edit1", -1, false, false, false},   // tab order wraps
        {F, "", 0, Enter, "edit1", -1, false, false, false},
        {F, "edit1", 0, Esc, "edit1", -1, false, false, false},
        {F, "memo", 0, Esc, "memo", -1, false, false, false},
        {F5, "edit1", 0, Enter, "memo", -1, false, false, false},
        {F5, "memo", 0, Enter, "grid", -1, false, false, false}, // memos move on too
        {F5, "grid", 2, Enter, "grid", 0, false, true, false},
        {F5, "grid", 1, Enter, "grid", 2, false, true, false},
        {F5, "libGrid", 0, Enter, "edit2", -1, false, false, false},
        {F5, "edit2", 0, Enter, "edit1", -1, false, false, false},
        {F5, "", 0, Enter, "", -1, false, false, false}, // no active control: nothing
        {F5, "edit1", 0, Esc, "edit1", -1, false, false, false},
        {G5, "edit1", 0, Enter, "edit1", -1, false, false, false}, // layout only: no key rules
        {G5, "memo", 0, Enter, "memo", -1, true, false, false},
        {G5, "edit1", 0, Esc, "edit1", -1, false, false, false},
        {S5, "edit1", 0, Enter, "memo", -1, false, false, false},
        {S5, "memo", 0, Enter, "memo", -1, true, false, false},
        {S5, "grid", 2, Enter, "grid", 0, false, true, false},
        {S5, "libGrid", 0, Enter, "edit2", -1, false, false, false},
        {S5, "edit1", 0, Esc, "", -1, false, false, true}, // Esc closes from any control
        {S5, "memo", 0, Esc, "", -1, false, false, true},
        {S5, "grid", 1, Esc, "", -1, false, false, true},
        {S5, "libGrid", 0, Esc, "", -1, false, false, true},
        {S5, "", 0, Esc, "", -1, false, false, true},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << nameOf(c.base) << ", focus on \"" << c.focused << "\", " << (c.key == Enter ? "Enter" : "Esc"));
        // A new form for each row, so no focus, text or column is carried over from the row
        // before.
        Form form(c.base);
        ASSERT_TRUE(showActive(form.window.get()));
        // The current cell is set before the focus, so column moves start from c.gridColumn in row
        // 0.
        form.grid->setCurrentIndex(form.model.index(0, c.gridColumn));
        // Counts whether the grid itself still handled Enter as an activation.
        QSignalSpy activated(form.grid, &QAbstractItemView::activated);
        if (QWidget* focused = form.control(c.focused)) {
            focused->setFocus(Qt::TabFocusReason);
            ASSERT_TRUE(focused->hasFocus());
        } else {
            // For rows with no active control, any focus the dialog gave on showing is cleared.
            if (QWidget* f = form.window->focusWidget())
                f->clearFocus();
            ASSERT_EQ(form.window->focusWidget(), nullptr);
        }
        // The key goes to the focused widget, or to the dialog itself when nothing has the focus.
        QWidget* target = form.window->focusWidget() ? form.window->focusWidget() : form.window.get();
        QTest::keyClick(target, c.key);

        // A closed window has no focus to check, so the focus is compared only when the window
        // stays open.
        EXPECT_EQ(!form.window->isVisible(), c.closed);
        if (!c.closed) {
            QWidget* expected = form.control(c.focusAfter);
            EXPECT_EQ(QApplication::focusWidget(), expected)
                << "focus on "
                << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "none");
        }
        if (c.gridColumnAfter >= 0) {
            EXPECT_EQ(form.grid->currentIndex().column(), c.gridColumnAfter);
            EXPECT_EQ(form.grid->currentIndex().row(), 0);
        }
        // The memo holds exactly one newline only when Enter reached it, since every form starts
        // with an empty memo.
        EXPECT_EQ(form.memo->toPlainText() == QStringLiteral("\n"), c.memoNewLine);
        EXPECT_EQ(activated.count() == 1, c.gridGotKey) << "the grid still receives the key";
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
}

// A toolbar command that cannot run now looks so: its caption is drawn grey, not in the navy
// of the commands that can.
TEST_F(SmallBasesTest, DisabledToolbarCommandIsDrawnGrey)
{
    // TFilter5 at its designed size, so the OK button is drawn as in use.
    TFilter5 form;
    form.resize(405, 187);
    ASSERT_TRUE(showActive(&form));
    auto* ok = form.findChild<QToolButton*>("SpeedButton2");
    ASSERT_NE(ok, nullptr);
    // Counts caption pixels by colour. Navy is strong blue with little red and green. Grey is
    // three nearly equal channels between 110 and 200, which leaves out the white background and
    // black.
    const auto inks = [ok] {
        const QImage image = ok->grab().toImage();
        int navy = 0, grey = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (c.blue() > 90 && c.red() < 60 && c.green() < 60)
                    ++navy;
                else if (std::abs(c.red() - c.green()) < 12 && std::abs(c.green() - c.blue()) < 12 && c.red() > 110
                         && c.red() < 200)
                    ++grey;
            }
        return std::pair{navy, grey};
    };
    const auto [navyEnabled, greyEnabled] = inks();
    EXPECT_GT(navyEnabled, 10);
    ok->setEnabled(false);
    const auto [navyDisabled, greyDisabled] = inks();
    EXPECT_EQ(navyDisabled, 0) << "a disabled command keeps no navy caption";
    // More than ten extra grey pixels, so a few grey anti-aliased edges in the enabled drawing
    // cannot pass for a grey caption.
    EXPECT_GT(greyDisabled, greyEnabled + 10);
}

// Checks each base's designed caption, size and named buttons, then the toolbar frames and the
// focus policy that all four share.
TEST_F(SmallBasesTest, ComponentsCaptionsAndSizes)
{
    TFilter filter;
    EXPECT_EQ(filter.windowTitle(), "Filter");
    EXPECT_EQ(filter.size(), QSize(356, 148));
    EXPECT_EQ(filter.findChild<QToolButton*>("B_OK")->text(), "&OK");
    EXPECT_EQ(filter.findChild<QToolButton*>("B_Cancela")->text(), "&Cancela");

    TFilter5 filter5;
    EXPECT_EQ(filter5.windowTitle(), "Filter5");
    EXPECT_EQ(filter5.size(), QSize(405, 187));
    EXPECT_EQ(filter5.findChild<QToolButton*>("SpeedButton2")->text(), "&OK");
    EXPECT_EQ(filter5.findChild<QToolButton*>("SpeedButton1")->text(), "&Cancela");

    TF_Global_Form5 global;
    EXPECT_EQ(global.windowTitle(), "<Inserir um Título>");
    EXPECT_EQ(global.size(), QSize(398, 210));
    EXPECT_NE(global.findChild<QFrame*>("Panel_Separator_1"), nullptr);

    TF_Single_Form5 single;
    auto* sair = single.findChild<QToolButton*>("B_Sair");
    ASSERT_NE(sair, nullptr);
    EXPECT_EQ(sair->text(), "&Sair");
    EXPECT_EQ(sair->toolTip(), "Fechar a tela");
    auto* menu = single.findChild<QMenu*>("PopupMenu3");
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(menu->actions().at(0)->objectName(), "Sair1");
    EXPECT_EQ(menu->actions().at(0)->text(), "&Sair");
    EXPECT_EQ(menu->actions().at(0)->shortcut(), QKeySequence(Qt::Key_Escape));
    // The single form keeps a minimise button in its title bar.
    EXPECT_TRUE(single.windowFlags() & Qt::WindowMinimizeButtonHint);

    for (QWidget* form : {static_cast<QWidget*>(&filter), static_cast<QWidget*>(&filter5),
                          static_cast<QWidget*>(&global), static_cast<QWidget*>(&single)}) {
        SCOPED_TRACE(form->objectName().toStdString());
        auto* panel = form->findChild<QFrame*>("Panel_ToolBar");
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->height(), 37);
        EXPECT_NE(form->findChild<QFrame*>("Panel_TopToolBar"), nullptr);
        EXPECT_NE(form->findChild<QToolBar*>("ToolBar1"), nullptr);
        EXPECT_NE(form->findChild<QFrame*>("Bevel_Panel"), nullptr);
        // Only named buttons are checked, so unnamed ones created inside the toolbar are not
        // counted.
        for (auto* button : form->findChildren<QToolButton*>()) {
            if (!button->objectName().isEmpty()) {
                EXPECT_EQ(button->focusPolicy(), Qt::NoFocus) << "speed buttons never take the focus";
            }
        }
    }
}

namespace {
// A derived dialog that reports OK, as the block-reason dialog does.
class OkFilter : public TFilter {
protected:
    // Runs the base OK handler and then sets Accepted. The test expects exec to return this
    // result, while the base alone returns Rejected even for OK.
    void B_OKClick() override
    {
        TFilter::B_OKClick();
        setResult(QDialog::Accepted);
    }
};
} // namespace

TEST_F(SmallBasesTest, FilterButtonsCloseWithTheCancelResultUnlessTheDerivedFormSetsOk)
{
    const struct {
        const char* name;
        bool derived;
        const char* button;
        int result;
    } cases[] = {
        {"base OK", false, "B_OK", QDialog::Rejected},
        {"base Cancela", false, "B_Cancela", QDialog::Rejected},
        {"derived OK", true, "B_OK", QDialog::Accepted},
        {"derived Cancela", true, "B_Cancela", QDialog::Rejected},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<TFilter> dialog(c.derived ? new OkFilter : new TFilter);
        ModalHelper modals;
        // Script for the next modal window: it must have the title "Filter", and the named button
        // is clicked there.
        modals.next().title("Filter").click(c.button);
        EXPECT_EQ(dialog->exec(), c.result);
        EXPECT_TRUE(modals.allDone());
    }
}

// For OK and Cancela alike, the focused field's exit must run before the dialog emits finished.
// `order` records the sequence.
TEST_F(SmallBasesTest, Filter5ButtonsRunTheFocusedControlsExitFirst)
{
    const struct {
        const char* name;
        const char* button;
        int result;
    } cases[] = {
        {"OK", "SpeedButton2", QDialog::Accepted},
        {"Cancela", "SpeedButton1", QDialog::Rejected},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TFilter5 dialog;
        auto* edit = new QLineEdit(dialog.clientArea());
        edit->setObjectName("code");
        QStringList order;
        // setExitHandler gives a plain QLineEdit an exit handler, like the ones the base runs
        // before closing.
        setExitHandler(edit, [&](QWidget*) { order << "exit"; });
        QObject::connect(&dialog, &QDialog::finished, [&] { order << "finished"; });
        ModalHelper modals;
        // Typing into "code" gives it the focus, so its exit is the one the button runs.
        modals.next().type("code", "12").click(c.button);
        EXPECT_EQ(dialog.exec(), c.result);
        EXPECT_EQ(order, (QStringList{"exit", "finished"}));
    }
}

// A failing exit keeps OK from closing the dialog. Abort fails silently, while other exceptions
// reach the application handler. The second step acts again on the still-open dialog, clears
// `failing` and presses OK, which now closes it with Accepted.
TEST_F(SmallBasesTest, Filter5OkStopsWhenTheExitFails)
{
    const struct {
        const char* name;
        std::function<void()> fail;
        QStringList reported;
    } cases[] = {
        {"silent abort", [] { throw mavren::Abort(); }, {}},
        {"error", [] { throw std::runtime_error("Material não cadastrado."); }, {"Material não cadastrado."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        errors.clear();
        TFilter5 dialog;
        auto* edit = new QLineEdit(dialog.clientArea());
        edit->setObjectName("code");
        bool failing = true;
        setExitHandler(edit, [&](QWidget*) {
            if (failing)
                c.fail();
        });
        ModalHelper modals;
        modals.next().type("code", "12").click("SpeedButton2");
        // Still open after the refused OK: fix the field and press OK again.
        modals.next().again().call([&](QWidget*) { failing = false; }).click("SpeedButton2");
        EXPECT_EQ(dialog.exec(), QDialog::Accepted);
        EXPECT_TRUE(modals.allDone());
        EXPECT_EQ(errors, c.reported);
    }
}

namespace {
// Counts FormShow calls and can throw from one, to check how the base reports show-handler errors.
class CountingTool : public TF_Single_Form5 {
public:
    int shows = 0;
    bool failShow = false;

protected:
    void FormShow() override
    {
        ++shows;
        if (failShow)
            throw std::runtime_error("erro no show");
    }
};
} // namespace

TEST_F(SmallBasesTest, SingleFormExitButtonShowHandlerAndCreation)
{
    bool pending = false;
    // Queued before construction. Creating the form processes pending events, so `pending` must be
    // true right after it.
    QMetaObject::invokeMethod(
        qApp, [&] { pending = true; }, Qt::QueuedConnection);
    CountingTool tool;
    EXPECT_TRUE(pending) << "creating the form processes the pending events once";

    tool.failShow = true;
    ASSERT_TRUE(showActive(&tool));
    EXPECT_EQ(tool.shows, 1);
    // The show handler's exception is reported through the application handler, and the form stays
    // visible.
    EXPECT_TRUE(tool.isVisible()) << "an error in the show handler is reported; the form is still shown";
    EXPECT_EQ(errors, QStringList{"erro no show"});

    QSignalSpy sairClicked(tool.B_Sair, &QToolButton::clicked);
    // Sair1 clicks B_Sair, and that click hides the form.
    tool.Sair1->trigger();
    EXPECT_EQ(sairClicked.count(), 1) << "Sair1 clicks B_Sair";
    EXPECT_FALSE(tool.isVisible());

    tool.failShow = false;
    // Showing the form again runs FormShow again, so `shows` counts shows, not creations.
    ASSERT_TRUE(showActive(&tool));
    EXPECT_EQ(tool.shows, 2);
    tool.B_Sair->click();
    EXPECT_FALSE(tool.isVisible());
}

// A right click on the form pops its menu up, with the items and keys the form offers.
TEST_F(SmallBasesTest, RightClickPopsUpTheFormsMenu)
{
    // Each case builds a form and names its popup menu. Each item is written "caption|shortcut",
    // and "|" alone is a separator.
    struct Case {
        const char* form;
        std::function<std::pair<QWidget*, QMenu*>()> make;
        QStringList items;
    };
    const std::vector<Case> cases = {
        {"TF_Single_Form5",
         [] {
             auto* f = new TF_Single_Form5;
             return std::pair<QWidget*, QMenu*>{f, f->PopupMenu3};
         },
         {"&Sair|Esc"}},
        {"TF_EntryGrid2",
         [] {
             auto* f = new TF_EntryGrid2;
             return std::pair<QWidget*, QMenu*>{f, f->PopupMenu1};
         },
         {"&Novo|Ins", "&Altera|Alt+Return", "&Exclui|Ctrl+Del", "|", "&Filtro|Ctrl+F", "&Imprime|Ctrl+P", "|",
          "&Sair|Alt+F4", "|", "Permissões|"}},
        {"TF_DetailGrid2",
         [] {
             auto* f = new TF_DetailGrid2;
             return std::pair<QWidget*, QMenu*>{f, f->PopupMenu1};
         },
         {"&Novo|Ins", "&Grava|Ctrl+S", "|", "&Sair|Esc"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        const auto [form, menu] = c.make();
        // `owner` takes the raw pointer from `make` and deletes the form at the end of each
        // iteration.
        std::unique_ptr<QWidget> owner(form);
        ASSERT_TRUE(showActive(form));
        EXPECT_EQ(menuItems(menu), c.items);
        EXPECT_FALSE(menu->isVisible());
        rightClick(form);
        EXPECT_TRUE(menu->isVisible()) << "no menu on the right click";
        // The menu must be the active popup, not merely visible.
        EXPECT_EQ(QApplication::activePopupWidget(), menu);
        // Closed so the next case starts with no popup open.
        menu->close();
    }
}
