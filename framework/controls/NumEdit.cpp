/*
 * Keys are reduced to one typed character, offered to the OnKeyDown and OnKeyPress handlers,
 * mapped to the decimal separator and passed to filterKey, which refuses the key with a beep,
 * handles it itself, or lets keyPressEvent insert it. The text always holds the plain
 * fixed-notation number: parse reads it back, and fixedText rewrites it on entry, on setValue and
 * on setDecimals. While the control is unfocused, paintEvent draws formattedText in place of the
 * line edit's own text. m_entered tracks one visit, so OnEnter runs once per visit and the range
 * check runs only when an entered control is left by an exit.
 */
#include "framework/controls/NumEdit.h"

#include "platform/format/format_settings.h"
#include "platform/format/number_format.h"
#include "platform/ui/beep.h"
#include "platform/ui/event_guard.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>
#include <utility>

using mavren::ui::runGuarded;

namespace {

// The codes typedCharacter gives for Ctrl+C, Ctrl+V and Ctrl+X (the letter's position from 'A',
// plus 1) and for Backspace.
constexpr QChar ctrlC(0x03);
constexpr QChar ctrlV(0x16);
constexpr QChar ctrlX(0x18);
constexpr QChar backspaceKey(0x08);
constexpr QChar minus(u'-');

// The system's number format, whatever the process locale says.
QChar decimalSeparator()
{
    return mavren::format::DecimalSeparator;
}

// The formatFloat pattern of `decimals` places, grouped or not.
QString numberPattern(int decimals, bool grouped)
{
    // With decimals 2 the pattern is '#,##0.00' grouped or '0.00' ungrouped; with decimals 0 it
    // has no decimal part.
    QString pattern = grouped ? QStringLiteral("#,##0") : QStringLiteral("0");
    if (decimals > 0)
        pattern += QLatin1Char('.') + QString(decimals, QLatin1Char('0'));
    return pattern;
}

bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// The character a key press types, as the original control received it; null for keys that
// type none (arrows, Delete, function keys).
QChar typedCharacter(const QKeyEvent* event)
{
    const auto mods = event->modifiers();
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Ctrl+Enter and Alt+Enter type nothing, so they reach QLineEdit::keyPressEvent.
        return (mods & (Qt::ControlModifier | Qt::AltModifier)) ? QChar() : QChar(0x0d);
    case Qt::Key_Backspace:
        return backspaceKey;
    case Qt::Key_Escape:
        return QChar(0x1b);
    default:
        break;
    }
    // Ctrl with a letter gives its control code, such as 0x16 for Ctrl+V, and Ctrl with any other
    // key types nothing; Ctrl+Alt combinations fall through to the event text.
    if ((mods & Qt::ControlModifier) && !(mods & Qt::AltModifier)) {
        if (event->key() >= Qt::Key_A && event->key() <= Qt::Key_Z)
            return QChar(event->key() - Qt::Key_A + 1);
        return QChar();
    }
    const QString text = event->text();
    return text.isEmpty() ? QChar() : text.at(0);
}

bool isWindowChange(Qt::FocusReason reason)
{
    // Passing no control tests the focus reason alone; a reason isExit does not accept counts as a
    // change of window.
    return !mavren::ui::isExit(nullptr, reason);
}

} // namespace

TNumEdit::TNumEdit(QWidget* parent) : QLineEdit(parent)
{
    QLineEdit::setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Before any focus the text already holds 0 in fixed notation with the default 2 places.
    setText(fixedText(0, m_decimals));
}

double TNumEdit::parse(const QString& text)
{
    const QChar separator = decimalSeparator();
    // Starting from '0' makes an empty or digitless text read as 0, and a text starting with the
    // separator, such as ',5', read as 0.5.
    QString number = QStringLiteral("0");
    bool taken = false;
    bool hasSeparator = false;
    for (const QChar c : text) {
        if (isAsciiDigit(c)) {
            number += c;
            taken = true;
        } else if (c == separator && !hasSeparator) {
            number += QLatin1Char('.');
            hasSeparator = true;
            taken = true;
        }
    }
    // A trailing separator, as in '12,', would leave '012.'; chopping it gives '012'.
    if (number.endsWith(QLatin1Char('.')))
        number.chop(1);
    double value = number.toDouble();
    if (taken && text.startsWith(minus))
        value = -value;
    return value == 0 ? 0.0 : value; // no negative zero
}

QString TNumEdit::fixedText(double value, int decimals)
{
    // Zero is passed as +0.0, so a negative zero reaches formatFloat as positive zero.
    return mavren::format::formatFloat(numberPattern(decimals, false), value == 0 ? 0.0 : value);
}

double TNumEdit::value() const
{
    return parse(text());
}

void TNumEdit::setValue(double value)
{
    setText(fixedText(value, m_decimals));
    // As in focusInEvent, a focused control selects the new text, so the next key replaces it.
    if (hasFocus())
        selectAll();
    update();
}

void TNumEdit::setDecimals(int decimals)
{
    decimals = std::clamp(decimals, 0, 18);
    // Read under the old place count, before m_decimals changes, then written back with the new
    // one.
    const double current = value();
    m_decimals = decimals;
    setText(fixedText(current, m_decimals));
    if (hasFocus())
        selectAll();
    update();
}

void TNumEdit::setShowSeparator(bool show)
{
    if (show == m_showSeparator)
        return;
    m_showSeparator = show;
    update();
}

void TNumEdit::setAlignment(Qt::Alignment alignment)
{
    // Vertical flags are dropped and AlignVCenter is forced, so only the horizontal choice counts;
    // an unchanged result returns early without touching the selection.
    alignment = (alignment & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter;
    if (alignment == QLineEdit::alignment())
        return;
    QLineEdit::setAlignment(alignment);
    if (hasFocus())
        selectAll();
}

QString TNumEdit::formattedText() const
{
    if (!m_showSeparator)
        return fixedText(value(), m_decimals);
    const double v = value();
    return mavren::format::formatFloat(numberPattern(m_decimals, true), v == 0 ? 0.0 : v);
}

bool TNumEdit::outOfRange(double value) const
{
    // Both bounds at 0 switch the check off; any other pair is inclusive: with min 0 and max 10,
    // both 0 and 10 pass and -1 is refused.
    if (m_minValue == 0 && m_maxValue == 0)
        return false;
    return value < m_minValue || value > m_maxValue;
}

bool TNumEdit::runExit()
{
    if (outOfRange(value())) {
        if (m_onOutOfRange)
            m_onOutOfRange(this);
        else
            mavren::ui::beep();
        selectAll();
        // Focus is taken back only if it has already left, so a control that still has it is not
        // re-entered.
        if (!hasFocus())
            setFocus(Qt::OtherFocusReason);
        return false;
    }
    update();
    if (m_onExit)
        m_onExit(this);
    return true;
}

void TNumEdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    if (isWindowChange(event->reason()) && m_entered)
        return; // back from a message box: still the same visit
    // Each new visit rewrites the text in fixed notation, so a number shown with thousands
    // separators while unfocused is edited plain.
    m_entered = true;
    setText(fixedText(value(), m_decimals));
    selectAll();
    // A mouse click would move the caret on release and undo selectAll; the flag makes the next
    // press and release select again.
    m_selectOnRelease = event->reason() == Qt::MouseFocusReason;
    if (m_onEnter)
        runGuarded(this, [this] { m_onEnter(this); });
}

void TNumEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    update();
    // Leaving for another window keeps m_entered set, so coming back is the same visit and neither
    // OnEnter nor the exit runs.
    if (isWindowChange(event->reason()))
        return;
    // Qt sends a focus-out without a focus-in to a control whose focus another control's exit
    // took back; only a control that was entered exits.
    const bool wasEntered = std::exchange(m_entered, false);
    m_selectOnRelease = false;
    if (wasEntered && mavren::ui::isExit(this, event->reason()))
        runGuarded(this, [this] { runExit(); });
}

void TNumEdit::mousePressEvent(QMouseEvent* event)
{
    QLineEdit::mousePressEvent(event);
    if (m_selectOnRelease)
        selectAll();
}

void TNumEdit::mouseReleaseEvent(QMouseEvent* event)
{
    QLineEdit::mouseReleaseEvent(event);
    if (std::exchange(m_selectOnRelease, false))
        selectAll();
}

TNumEdit::KeyOutcome TNumEdit::filterKey(QChar key)
{
    const QChar separator = decimalSeparator();
    const QString current = text();
    // With a selection, the caret is its start; wholeSelected is also true for an empty text with
    // nothing selected.
    const int selected = static_cast<int>(selectedText().size());
    const int caret = selected > 0 ? selectionStart() : cursorPosition();
    const bool wholeSelected = selected == current.size();

    // Only digits, '-', the separator, Backspace and Ctrl+C/V/X go on; Enter, Escape and every
    // other typed character are refused with a beep.
    if (!(isAsciiDigit(key) || key == minus || key == separator || key == backspaceKey || key == ctrlC || key == ctrlV
          || key == ctrlX))
        return KeyOutcome::Refuse;
    // Nothing may be typed in front of the sign.
    if (key != minus && caret == 0 && selected == 0 && value() < 0)
        return KeyOutcome::Refuse;
    if (key == separator && m_decimals == 0)
        return KeyOutcome::Refuse;
    // When read-only, only copy goes on; every other allowed key is swallowed without a beep.
    if (isReadOnly())
        return key == ctrlC ? KeyOutcome::Insert : KeyOutcome::Consumed;

    // '-' toggles the sign in place: '12' with the caret at 1 becomes '-12' with the caret at 2; a
    // value of 0 stays unchanged; with the whole text selected, the '-' replaces it.
    if (key == minus) {
        if (wholeSelected)
            return KeyOutcome::Insert;
        const double v = value();
        if (v > 0) {
            setText(minus + current);
            setCursorPosition(caret + 1);
        } else if (v < 0) {
            setText(current.mid(1));
            setCursorPosition(std::max(0, caret - 1));
        }
        return KeyOutcome::Consumed;
    }

    // A second separator only moves the caret past the existing one.
    if (key == separator && !wholeSelected) {
        const qsizetype existing = current.indexOf(separator);
        if (existing >= 0) {
            setCursorPosition(static_cast<int>(existing) + 1);
            return KeyOutcome::Consumed;
        }
        // Digits after the caret become decimals, so any beyond m_decimals are cut first. With ','
        // and 2 places, '12345' with the caret at 1 becomes '123', and the separator then gives
        // '1,23'.
        if (current.size() - caret > m_decimals) {
            setText(current.left(caret + m_decimals));
            setCursorPosition(caret);
        }
        return KeyOutcome::Insert;
    }

    // The decimal part keeps its length: typing inside a full decimal part drops the last
    // character first; at its end only Backspace is taken. Keys that type nothing (Backspace,
    // copy, cut) drop nothing.
    if (selected == 0) {
        const qsizetype sep = current.indexOf(separator);
        // With ',' and 2 places, '1,50' with the caret before the '0': typing '7' first drops the
        // last character to '1,5', then inserts to give '1,57'; with the caret at the end, only
        // Backspace passes.
        if (sep >= 0 && caret > sep && current.size() - sep - 1 >= m_decimals) {
            if (caret < current.size()) {
                if (isAsciiDigit(key) || key == ctrlV) {
                    setText(current.left(current.size() - 1));
                    setCursorPosition(caret);
                }
            } else if (key != backspaceKey) {
                return KeyOutcome::Refuse;
            }
        }
    }
    return KeyOutcome::Insert;
}

void TNumEdit::keyPressEvent(QKeyEvent* event)
{
    if (m_onKeyDown) {
        int key = event->key();
        bool ran = runGuarded(this, [&] { m_onKeyDown(this, key, event->modifiers()); });
        // The key is dropped when the handler sets it to 0 or when runGuarded returns false.
        if (!ran || key == 0)
            return;
    }
    QChar key = typedCharacter(event);
    if (key.isNull()) {
        QLineEdit::keyPressEvent(event); // navigation, Delete, Shift+Insert...
        return;
    }
    if (m_onKeyPress) {
        bool ran = runGuarded(this, [&] { m_onKeyPress(this, key); });
        if (!ran || key.isNull())
            return;
    }
    // Either ',' or '.' types the system's separator, whichever of the two it is.
    if (key == QLatin1Char(',') || key == QLatin1Char('.'))
        key = decimalSeparator();

    switch (filterKey(key)) {
    case KeyOutcome::Refuse:
        mavren::ui::beep();
        return;
    case KeyOutcome::Consumed:
        return;
    case KeyOutcome::Insert:
        break;
    }
    if (key == backspaceKey) {
        if (!isReadOnly())
            backspace();
    } else if (key == ctrlC) {
        copy();
    } else if (key == ctrlV) {
        if (!isReadOnly())
            paste(); // pasted text is not filtered; parsing skips what is no number
    } else if (key == ctrlX) {
        if (!isReadOnly())
            cut();
    } else {
        // The text never grows beyond the visible width.
        QString after = text();
        // The text is built as the insert would leave it, with any selection replaced, and
        // measured; a key that would overflow is dropped without a beep.
        const int start = hasSelectedText() ? selectionStart() : cursorPosition();
        after.replace(start, static_cast<int>(selectedText().size()), key);
        if (fits(after))
            insert(QString(key));
    }
}

QRect TNumEdit::textRect() const
{
    QStyleOptionFrame option;
    initStyleOption(&option);
    // The same contents rectangle the line edit lays its text in, so fits and paintEvent measure
    // against the edit's own area.
    QRect r = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
    r = r.marginsRemoved(textMargins());
    // The line edit's own inner margins.
    return r.adjusted(2, 0, -2, 0);
}

bool TNumEdit::fits(const QString& candidate) const
{
    // One pixel stays free for the caret, as in the line edit's own layout.
    return qRound(QFontMetricsF(font()).horizontalAdvance(candidate)) + 1 <= textRect().width();
}

void TNumEdit::paintEvent(QPaintEvent* event)
{
    // Focused, the line edit paints its plain editable text; unfocused, the style draws only the
    // frame, and the formatted text is drawn over it.
    if (hasFocus()) {
        QLineEdit::paintEvent(event);
        return;
    }
    QPainter painter(this);
    QStyleOptionFrame option;
    initStyleOption(&option);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &option, &painter, this);

    // Placed exactly where the line edit would put the same text, so that the display lines
    // up with the text the user edits.
    const QString shown = formattedText();
    const QRect area = textRect();
    const QFontMetrics metrics = fontMetrics();
    // Centres one line of the font vertically in the area, rounding the spare height up.
    const int top = area.y() + (area.height() - metrics.height() + 1) / 2;
    const int lineWidth = area.width();
    const int widthUsed = qRound(QFontMetricsF(font()).horizontalAdvance(shown)) + 1;
    int scroll = 0;
    // Only text that fits is aligned; wider text starts at the left edge and is clipped.
    // Right-aligned, in an area 100 wide with 61 used, scroll is -38, so the text starts 38 pixels
    // in.
    if (widthUsed <= lineWidth) {
        const Qt::Alignment horizontal = QStyle::visualAlignment(layoutDirection(), alignment())
            & Qt::AlignHorizontal_Mask;
        if (horizontal & Qt::AlignRight)
            scroll = widthUsed - lineWidth + 1;
        else if (horizontal & Qt::AlignHCenter)
            scroll = (widthUsed - lineWidth) / 2;
    }
    painter.setClipRect(area);
    painter.setFont(font());
    // Disabled controls draw with the Disabled palette's text colour, as the line edit would.
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
    painter.drawText(QPoint(area.x() - scroll, top + metrics.ascent()), shown);
}
