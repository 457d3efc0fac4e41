/*
 * Exercises the numeric edit TNumEdit inside a small window, where a second line edit exists only
 * to take the focus away. Each test drives the control through real focus changes and QTest key
 * and mouse events. It then reads back the focused text, the unfocused formatted display, the
 * value and the beeps counted by a BeepNotifier signal spy. Exceptions escaping the control's
 * handlers reach the LibraryApplication exception handler set in SetUp and are collected in
 * `errors`, so a test can require none or a specific message. SetUp also requires the window to be
 * shown and active, because most checks depend on real focus.
 */
#include "tests/support/ui/modal_helper.h"

#include "framework/controls/NumEdit.h"
#include "platform/ui/beep.h"
#include "platform/ui/library_application.h"
#include "platform/ui/message_box.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <cmath>

using namespace mavren::test;
using namespace mavren::ui;

namespace {

// The fixture declares `app` before `window`, so the window and its children, `edit` and `other`,
// are destroyed while the application object still exists.
class NumEditTest : public WidgetTest {
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        // The handler only records the message, so an exception thrown from an OnExit handler
        // becomes a string the tests can compare.
        app.setExceptionHandler([this](QObject*, const std::exception& e) { errors << e.what(); });
        auto* layout = new QVBoxLayout(&window);
        edit = new TNumEdit(&window);
        edit->setObjectName("edt_Numero");
        other = new QLineEdit(&window);
        other->setObjectName("other");
        layout->addWidget(edit);
        layout->addWidget(other);
        window.resize(300, 100);
        // Focus checks need an active window, because setFocus on a widget in an inactive window
        // does not make hasFocus true.
        ASSERT_TRUE(showActive(&window));
    }
    // Focuses the edit, then puts `text` in it with the caret at `caret` (or selects
    // `selectLength` characters from there).
    void prepare(const QString& text, int caret, int selectLength = 0)
    {
        // The focus is given first, because focusing the control selects its whole text. Setting
        // the text and the caret afterwards replaces that selection with the one asked for.
        edit->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(edit->hasFocus());
        edit->setText(text);
        // With selectLength > 0 the selection starts at `caret`, matching KeyCase::select.
        if (selectLength > 0)
            edit->setSelection(caret, selectLength);
        else
            edit->setCursorPosition(caret);
    }

    LibraryApplication app;
    QStringList errors;
    QWidget window;
    TNumEdit* edit = nullptr;
    QLineEdit* other = nullptr;
};

} // namespace

// parse keeps the digits in order and uses the first comma as the decimal mark. It skips dots,
// letters, later commas and any minus after the first character. So "12-3" gives 123, "1,2,3"
// gives 1,23 and "1.5" gives 15.
TEST_F(NumEditTest, ParsesDigitsAndTheFirstDecimalSeparatorOnly)
{
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"1234,5", 1234.5}, {"1.234,50", 1234.5}, // thousands separators are skipped
        {"-12", -12},       {"12-3", 123},        // only a leading minus counts
        {"--5", -5},        {"1,2,3", 1.23},      // a second separator is skipped
        {"abc", 0},         {"-abc", 0},          // nothing taken: 0, not negated
        {"-", 0},           {"", 0},
        {",5", 0.5},        {"-,5", -0.5},
        {"1.5", 15},        {" 7 ", 7}, // "." is the thousands separator here
        {"-0", 0},          {"R$ 1.000,01", 1000.01},
    };
    for (const auto& c : cases) {
        const double v = TNumEdit::parse(QString::fromUtf8(c.text));
        EXPECT_DOUBLE_EQ(v, c.value) << "\"" << c.text << "\"";
        // A minus with no digits after it must give +0. signbit tells -0 apart from 0, even though
        // the two compare equal.
        EXPECT_FALSE(std::signbit(v) && v == 0) << "no negative zero for \"" << c.text << "\"";
    }
    // value() and the "Value" property both follow setText directly, without a setValue.
    edit->setText("1.234,5");
    EXPECT_DOUBLE_EQ(edit->value(), 1234.5);
    EXPECT_DOUBLE_EQ(edit->property("Value").toDouble(), 1234.5);
}

// The focused text holds plain digits with the comma and exactly `decimals` places. The unfocused
// display adds the grouping dots only when showSeparator is on. 999.999 at 2 decimals rounds to
// 1000,00, and so gains a group in the display.
TEST_F(NumEditTest, FocusedTextAndUnfocusedDisplay)
{
    const struct {
        int decimals;
        bool separator;
        double value;
        const char* focused;   // the text, as the control holds it and shows it while focused
        const char* unfocused; // what it shows without the focus
    } cases[] = {
        {2, true, 1234.5, "1234,50", "1.234,50"},      {2, false, 1234.5, "1234,50", "1234,50"},
        {0, true, 1234567, "1234567", "1.234.567"},    {0, false, 1234567, "1234567", "1234567"},
        {3, true, -9876.5, "-9876,500", "-9.876,500"}, {2, true, 0, "0,00", "0,00"},
        {2, true, 999.999, "1000,00", "1.000,00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.value << " decimals " << c.decimals << " separator " << c.separator);
        // The focus is moved away first, so setValue runs on an unfocused control and the focus-in
        // below is what selects the text.
        other->setFocus();
        edit->setDecimals(c.decimals);
        edit->setShowSeparator(c.separator);
        edit->setValue(c.value);
        EXPECT_EQ(edit->text(), QString::fromUtf8(c.focused));
        EXPECT_EQ(edit->formattedText(), QString::fromUtf8(c.unfocused));
        edit->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(edit->text(), QString::fromUtf8(c.focused));
        EXPECT_EQ(edit->selectedText(), edit->text()) << "the focus selects the whole text";
    }
}

// The host process may run under any locale (C.UTF-8, en_US): the control still writes and
// reads numbers the system's way, decimal comma and thousands dot.
TEST_F(NumEditTest, NumbersFollowTheSystemFormatWhateverTheProcessLocale)
{
    // Three process locales whose own separators differ from the system's. The control's output
    // must stay the same under each of them.
    const QLocale locales[] = {QLocale::c(), QLocale(QLocale::English, QLocale::UnitedStates),
                               QLocale(QLocale::German, QLocale::Switzerland)};
    for (const QLocale& locale : locales) {
        SCOPED_TRACE(locale.name().toStdString());
        // setDefault changes the default locale for the whole process, so each iteration runs the
        // same checks under a different one.
        QLocale::setDefault(locale);
        other->setFocus();
        edit->setDecimals(0);
        edit->setValue(3480);
        EXPECT_EQ(edit->text(), "3480");
        EXPECT_EQ(edit->formattedText(), "3.480");
        edit->setDecimals(2);
        edit->setValue(100000.25);
        EXPECT_EQ(edit->text(), "100000,25");
        EXPECT_EQ(edit->formattedText(), "100.000,25");
        EXPECT_DOUBLE_EQ(TNumEdit::parse("1.234,5"), 1234.5);
        EXPECT_DOUBLE_EQ(TNumEdit::parse("1,5"), 1.5);

        // Either separator key types the decimal comma.
        prepare("12", 2);
        // The "." key is stored as ",", so value() reads 12,5 as 12.5.
        QTest::keyClicks(edit, ".5");
        EXPECT_EQ(edit->text(), "12,5");
        EXPECT_DOUBLE_EQ(edit->value(), 12.5);
    }
}

// Typing leaves the raw text "1234,5". Leaving the field reformats it to the default 2 decimals,
// so focusing again shows "1234,50" fully selected.
TEST_F(NumEditTest, TypedTextIsShownFormattedAwayAndFixedWhenFocusedAgain)
{
    prepare("", 0);
    QTest::keyClicks(edit, "1234,5");
    EXPECT_DOUBLE_EQ(edit->value(), 1234.5);
    other->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(edit->formattedText(), "1.234,50");
    edit->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(edit->text(), "1234,50");
    EXPECT_EQ(edit->selectedText(), "1234,50");
}

// Unfocused, the control paints its formatted text itself. This test grabs that painting and a
// native QLineEdit holding the same text, and requires identical pixels for each alignment.
TEST_F(NumEditTest, UnfocusedDisplayLinesUpWithTheNativeEditsText)
{
    // A plain line edit in the same window, holding the formatted text, is what the edit's own
    // painting must look like pixel for pixel.
    auto* native = new QLineEdit(&window);
    native->setText("1.234,50");
    // Same size as the edit, placed below it, so both grabs have the same dimensions.
    native->setGeometry(edit->geometry().translated(0, edit->height() + 40));
    native->show();
    const Qt::Alignment alignments[] = {Qt::AlignRight, Qt::AlignLeft, Qt::AlignHCenter};
    for (Qt::Alignment alignment : alignments) {
        SCOPED_TRACE(static_cast<int>(alignment));
        edit->setAlignment(alignment);
        // Vertical centring is added only to the native edit, so the control must centre its text
        // vertically without being told to.
        native->setAlignment(alignment | Qt::AlignVCenter);
        edit->setValue(1234.5);
        other->setFocus();
        const QImage drawn = edit->grab().toImage();
        const QImage expected = native->grab().toImage();
        QRect differing;
        // Builds the bounding box of every differing pixel over the overlapping area, so one
        // failure message locates the whole mismatch.
        for (int y = 0; y < std::min(drawn.height(), expected.height()); ++y)
            for (int x = 0; x < std::min(drawn.width(), expected.width()); ++x)
                if (drawn.pixel(x, y) != expected.pixel(x, y))
                    differing |= QRect(x, y, 1, 1);
        EXPECT_EQ(drawn.size(), expected.size());
        EXPECT_TRUE(differing.isNull()) << "pixels differ in " << differing.x() << "," << differing.y() << " "
                                        << differing.width() << "x" << differing.height();
    }
    // After the loop, alignment() must still report the last alignment set, AlignHCenter.
    EXPECT_TRUE(edit->alignment() & Qt::AlignHCenter);
}

// A fresh control has 2 decimals, grouping on, right alignment, no range (both bounds 0) and the
// value 0.
TEST_F(NumEditTest, DefaultsAndPropertyWrites)
{
    TNumEdit fresh;
    EXPECT_EQ(fresh.decimals(), 2);
    EXPECT_TRUE(fresh.showSeparator());
    EXPECT_TRUE(fresh.alignment() & Qt::AlignRight);
    EXPECT_EQ(fresh.minValue(), 0);
    EXPECT_EQ(fresh.maxValue(), 0);
    EXPECT_EQ(fresh.value(), 0);

    prepare("", 0);
    edit->setDecimals(2);
    edit->setValue(1234.567);
    EXPECT_EQ(edit->text(), "1234,57");
    EXPECT_EQ(edit->selectedText(), "1234,57") << "writing the value while focused selects all";
    // At 3 decimals the text becomes "1235,000", not "1234,567". The value is taken again from the
    // current text, so the precision lost at 0 decimals stays lost.
    edit->setDecimals(0); // reformats the current value
    EXPECT_EQ(edit->text(), "1235");
    EXPECT_EQ(edit->selectedText(), "1235");
    // Writing the "Decimals" property reformats just like setDecimals.
    edit->setProperty("Decimals", 3);
    EXPECT_EQ(edit->text(), "1235,000");
}

namespace {
// One keyboard scenario: the starting text, the caret or selection, the keys to send, and the
// expected text, caret and beep count.
struct KeyCase {
    const char* name;
    int decimals;
    const char* text;
    int caret;
    int select; // characters selected from the caret
    QString keys;
    const char* expected;
    int caretAfter; // -1: not checked
    int beeps;
};
} // namespace

// Rules checked: keys other than digits, the separators, minus, Backspace and Ctrl+C beep and are
// dropped. Minus toggles the sign wherever the caret is, and the caret moves with the digits. With
// the decimals full, a digit inside the fraction replaces and drops the last one, while at the end
// it beeps. A comma typed in "12345" at caret 1 keeps only two decimals after it, giving "1,23".
TEST_F(NumEditTest, KeyFilter)
{
    // Backspace is written as control code 0x08 inside `keys` and is turned into Key_Backspace
    // below.
    const QString bs(QChar(0x08));
    const KeyCase cases[] = {
        {"digits are typed", 2, "", 0, 0, "12", "12", 2, 0},
        {"a letter beeps", 2, "12", 2, 0, "a", "12", 2, 1},
        {"Enter is refused too", 2, "12", 2, 0, "\r", "12", 2, 1},
        {"separator at 0 decimals beeps (comma)", 0, "12", 2, 0, ",", "12", 2, 1},
        {"separator at 0 decimals beeps (dot)", 0, "12", 2, 0, ".", "12", 2, 1},
        {"the dot types the decimal comma", 2, "12", 2, 0, ".", "12,", 3, 0},
        {"minus makes it negative", 2, "12", 2, 0, "-", "-12", 3, 0},
        {"a second minus makes it positive", 2, "12", 2, 0, "--", "12", 2, 0},
        {"minus keeps the caret's place in the digits", 2, "12", 1, 0, "-", "-12", 2, 0},
        {"minus on zero changes nothing", 2, "0", 1, 0, "-", "0", 1, 0},
        {"minus on all selected is typed", 2, "12", 0, 2, "-", "-", 1, 0},
        {"a digit on all selected replaces it", 2, "12,00", 0, 5, "7", "7", 1, 0},
        {"nothing before the sign", 2, "-12", 0, 0, "5", "-12", 0, 1},
        {"Backspace before the sign is refused", 2, "-12", 0, 0, bs, "-12", 0, 1},
        {"minus at the sign removes it", 2, "-12", 0, 0, "-", "12", 0, 0},
        {"second separator jumps after the first", 2, "12,50", 1, 0, ",", "12,50", 3, 0},
        {"separator cuts the digits beyond the decimals", 2, "12345", 1, 0, ",", "1,23", 2, 0},
        {"separator with few digits after it", 2, "12345", 3, 0, ",", "123,45", 4, 0},
        {"full decimals: a digit inside drops the last one", 2, "5,25", 3, 0, "7", "5,27", 4, 0},
        {"full decimals: a digit at the end beeps", 2, "5,25", 4, 0, "7", "5,25", 4, 1},
        {"full decimals: Backspace at the end is taken", 2, "5,25", 4, 0, bs, "5,2", 3, 0},
        {"full decimals: Backspace inside deletes one character", 2, "5,25", 3, 0, bs, "5,5", 2, 0},
        {"integer part still takes digits", 2, "5,25", 1, 0, "3", "53,25", 2, 0},
        {"copy is accepted", 2, "12", 1, 0, QString(QChar(0x03)), "12", 1, 0},
        {"undo is refused", 2, "12", 1, 0, QString(QChar(0x1a)), "12", 1, 1},
    };
    QSignalSpy beeps(BeepNotifier::instance(), &BeepNotifier::beeped);
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        edit->setDecimals(c.decimals);
        prepare(QString::fromUtf8(c.text), c.caret, c.select);
        // The beep count is cleared after prepare, so only beeps caused by the keys are counted.
        beeps.clear();
        for (const QChar key : c.keys) {
            // Control codes become keys: 0x08 is Backspace, 0x0d is Return, and other codes below
            // 0x20 become Ctrl with the matching letter. So 0x03 is Ctrl+C (Key_A + 3 - 1) and
            // 0x1a is Ctrl+Z.
            if (key == QChar(0x08))
                QTest::keyClick(edit, Qt::Key_Backspace);
            else if (key == QChar(0x0d))
                QTest::keyClick(edit, Qt::Key_Return);
            else if (key.unicode() < 0x20)
                QTest::keyClick(edit, static_cast<Qt::Key>(Qt::Key_A + key.unicode() - 1), Qt::ControlModifier);
            else
                QTest::keyClick(edit, key.toLatin1());
        }
        EXPECT_EQ(edit->text(), QString::fromUtf8(c.expected));
        if (c.caretAfter >= 0) {
            EXPECT_EQ(edit->cursorPosition(), c.caretAfter);
        }
        EXPECT_EQ(beeps.count(), c.beeps);
    }
}

// In a 60-pixel field, typing 30 digits stops once more would not fit. The text must be a
// non-empty prefix of what was typed, and its advance must fit in the width.
TEST_F(NumEditTest, TextNeverGrowsBeyondTheVisibleWidth)
{
    edit->setDecimals(0);
    edit->setFixedWidth(60);
    prepare("", 0);
    QTest::keyClicks(edit, "123456789012345678901234567890");
    EXPECT_GT(edit->text().size(), 0);
    EXPECT_LT(edit->text().size(), 30);
    EXPECT_TRUE(QStringLiteral("123456789012345678901234567890").startsWith(edit->text()));
    EXPECT_LE(edit->fontMetrics().horizontalAdvance(edit->text()), edit->width());
}

TEST_F(NumEditTest, OwnKeyPressHandlerRunsFirstAndReadOnlyTextStays)
{
    // The handler sees each key first and can change it ('x' becomes '9') or clear it to swallow
    // it ('y'). The control's own filter then gets the result, so "1xy" ends as "19".
    edit->setOnKeyPress([](QObject*, QChar& key) {
        if (key == QLatin1Char('x'))
            key = QLatin1Char('9');
        else if (key == QLatin1Char('y'))
            key = QChar();
    });
    prepare("", 0);
    QTest::keyClicks(edit, "1xy");
    EXPECT_EQ(edit->text(), "19");

    // When read-only, neither the digit nor the minus toggle changes the text.
    edit->setReadOnly(true);
    prepare("12", 1);
    QTest::keyClicks(edit, "-5");
    EXPECT_EQ(edit->text(), "12") << "a read-only field keeps its number";
}

// Paste goes around the key filter, and parse finds no digit in "abc", so the value is 0.
TEST_F(NumEditTest, PastedLettersReadAsZero)
{
    prepare("", 0);
    QApplication::clipboard()->setText("abc");
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit->text(), "abc") << "pasted text is not filtered";
    EXPECT_EQ(edit->value(), 0);
}

// The click that brings the focus selects all. A second click while focused places the caret and
// clears the selection.
TEST_F(NumEditTest, MouseClickThatGivesTheFocusSelectsAll)
{
    edit->setValue(1234.5);
    other->setFocus();
    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(5, edit->height() / 2));
    ASSERT_TRUE(edit->hasFocus());
    EXPECT_EQ(edit->selectedText(), "1234,50");
    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(5, edit->height() / 2));
    EXPECT_EQ(edit->selectedText(), "") << "a click while focused acts normally";
}

namespace {
// One leaving scenario: the bounds, the value, whether OnOutOfRange is set, and whether the range
// check must refuse.
struct RangeCase {
    const char* name;
    double min;
    double max;
    double value;
    bool handler; // OnOutOfRange assigned
    bool outOfRange;
};
} // namespace

// The range check runs when the focus leaves. An out-of-range value takes the focus back, selects
// the text, and either calls OnOutOfRange with the edit as sender or beeps, and OnExit does not
// run. Bounds are inclusive and 0 and 0 means no range. With min 1 and max 0, both 5 and 0 are
// refused.
TEST_F(NumEditTest, RangeCheckOnLeavingKeepsTheFocusAndRaisesNoExit)
{
    // The next control is another numeric edit that is itself out of range: the focus coming
    // back must not run its exit.
    auto* next = new TNumEdit(&window);
    window.layout()->addWidget(next);
    next->show();
    next->setMinValue(1);
    next->setMaxValue(10);
    next->setValue(0);
    int nextExits = 0;
    next->setOnExit([&](QWidget*) { ++nextExits; });
    QWidget::setTabOrder(edit, next);

    const RangeCase cases[] = {
        {"inside", 1, 10, 5, false, false},
        {"bounds included", 1, 10, 10, false, false},
        {"above, no handler: beep", 1, 10, 11, false, true},
        {"below, with handler", 1, 10, 0, true, true},
        {"no range when both are 0", 0, 0, 1e9, false, false},
        {"only the lower bound set: above the 0 upper bound", 1, 0, 5, false, true},
        {"only the lower bound set: below it", 1, 0, 0, false, true},
    };
    QSignalSpy beeps(BeepNotifier::instance(), &BeepNotifier::beeped);
    for (const RangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        edit->setMinValue(c.min);
        edit->setMaxValue(c.max);
        edit->setDecimals(0);
        int exits = 0;
        int outOfRangeCalls = 0;
        QObject* sender = nullptr;
        edit->setOnExit([&](QWidget*) { ++exits; });
        // An empty NotifyEvent clears the handler, so the beep path is tested.
        edit->setOnOutOfRange(c.handler ? TNumEdit::NotifyEvent([&](QObject* s) {
            ++outOfRangeCalls;
            sender = s;
        })
                                        : TNumEdit::NotifyEvent());
        // `next` has no range while the edit takes the focus, so `next` losing the focus after an
        // earlier case cannot fail its own check. Its range is set back before the Tab.
        next->setMinValue(0); // leaving it (after an earlier case) is then no failure of its own
        next->setMaxValue(0);
        edit->setFocus(Qt::OtherFocusReason);
        next->setMinValue(1);
        next->setMaxValue(10);
        edit->setValue(c.value);
        // setValue on the focused control selects all. Moving the caret clears that selection, so
        // the selection check below proves the control selected the text again.
        edit->setCursorPosition(0);
        beeps.clear();
        nextExits = 0;

        QTest::keyClick(edit, Qt::Key_Tab);

        if (c.outOfRange) {
            EXPECT_TRUE(edit->hasFocus()) << "the focus is taken back";
            EXPECT_EQ(edit->selectedText(), edit->text()) << "and the text selected";
            EXPECT_EQ(exits, 0) << "the exit does not complete";
            EXPECT_EQ(beeps.count(), c.handler ? 0 : 1);
            EXPECT_EQ(outOfRangeCalls, c.handler ? 1 : 0);
            if (c.handler) {
                EXPECT_EQ(sender, edit);
            }
        } else {
            EXPECT_TRUE(next->hasFocus());
            EXPECT_EQ(exits, 1);
            EXPECT_EQ(beeps.count(), 0);
        }
        // The refused focus passes through `next` and comes back, yet next's exit must never run,
        // although its value 0 is below its minimum 1.
        EXPECT_EQ(nextExits, 0);
    }
    // No handler error may reach the application handler in any case.
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
}

// On a Tab, OnExit runs inside the application's guard, so its exception becomes an entry in
// `errors`. Calling runExit directly lets the exception propagate.
TEST_F(NumEditTest, ExitRunsWithinTheGuardAndRunExitPropagates)
{
    edit->setOnExit([](QWidget*) { throw std::runtime_error("Motivo não localizado"); });
    edit->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(edit, Qt::Key_Tab);
    EXPECT_EQ(errors, QStringList{"Motivo não localizado"});
    EXPECT_THROW(edit->runExit(), std::runtime_error);

    // A message box during the exit takes the focus away from the window: no second exit.
    errors.clear();
    int exits = 0;
    edit->setOnExit([&](QWidget*) {
        ++exits;
        messageBox(MessageKind::Warning, QString(), "Atenção! Motivo não localizado. Por favor verifique!");
    });
    // ModalHelper expects one message box with this text and closes it. allDone confirms that it
    // appeared.
    ModalHelper modals;
    modals.messageBox("Atenção! Motivo não localizado. Por favor verifique!");
    edit->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(edit, Qt::Key_Tab);
    EXPECT_TRUE(modals.allDone());
    // The message box takes the focus from the window and then gives it back. That return must not
    // run the exit a second time.
    EXPECT_EQ(exits, 1);
}
