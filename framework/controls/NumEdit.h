#pragma once

#include "platform/ui/control_exit.h"

#include <QLineEdit>

#include <functional>

// A single-line edit for one number, under the system's separators (pt-BR: "1.234,50").
// It filters the keys typed into it, keeps the decimal part within `Decimals` digits, shows
// the number formatted while it does not have the focus, checks a range when the focus leaves,
// and aligns its text. The text itself always holds the number in fixed notation without
// thousands separators; `Value` parses it. OnChange is QLineEdit::textChanged.
class TNumEdit : public QLineEdit, public mavren::ui::ExitingControl {
    Q_OBJECT
    Q_PROPERTY(double Value READ value WRITE setValue)
    Q_PROPERTY(int Decimals READ decimals WRITE setDecimals)
    Q_PROPERTY(double MinValue READ minValue WRITE setMinValue)
    Q_PROPERTY(double MaxValue READ maxValue WRITE setMaxValue)
    Q_PROPERTY(bool ShowSeparator READ showSeparator WRITE setShowSeparator)
    Q_PROPERTY(Qt::Alignment Alignment READ alignment WRITE setAlignment)
public:
    using NotifyEvent = std::function<void(QObject* sender)>;
    // May change the character or set it to 0 to drop it; runs before the key filter.
    using KeyPressEvent = std::function<void(QObject* sender, QChar& key)>;
    // Runs first for every key; setting `key` to 0 drops it.
    using KeyDownEvent = std::function<void(QObject* sender, int& key, Qt::KeyboardModifiers modifiers)>;

    explicit TNumEdit(QWidget* parent = nullptr);

    // Parses the text (below). Writing sets the text in fixed notation with `Decimals` places.
    double value() const;
    void setValue(double value);
    int decimals() const { return m_decimals; }
    void setDecimals(int decimals); // 0 to 18
    double minValue() const { return m_minValue; }
    void setMinValue(double value) { m_minValue = value; }
    double maxValue() const { return m_maxValue; }
    void setMaxValue(double value) { m_maxValue = value; }
    bool showSeparator() const { return m_showSeparator; }
    void setShowSeparator(bool show);
    // Left, right (the default) or centred, horizontally.
    void setAlignment(Qt::Alignment alignment);
    using QLineEdit::alignment;

    void setOnOutOfRange(NotifyEvent handler) { m_onOutOfRange = std::move(handler); }
    void setOnEnter(NotifyEvent handler) { m_onEnter = std::move(handler); }
    void setOnKeyPress(KeyPressEvent handler) { m_onKeyPress = std::move(handler); }
    void setOnKeyDown(KeyDownEvent handler) { m_onKeyDown = std::move(handler); }

    // The exit: the range check, then OnExit. Out of range, it calls OnOutOfRange (or beeps),
    // selects the text, keeps the focus and returns false without raising OnExit.
    bool runExit() override;
    void setOnExit(mavren::ui::ExitHandler handler) override { m_onExit = std::move(handler); }
    mavren::ui::ExitHandler onExit() const override { return m_onExit; }

    // What the control shows while it does not have the focus.
    QString formattedText() const;

    // "0" followed by every digit of `text` and its first decimal separator, read as a number,
    // negated when something was taken and the text begins with "-". Anything else is skipped.
    static double parse(const QString& text);
    // `value` in fixed notation with `decimals` places, without thousands separators.
    static QString fixedText(double value, int decimals);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    enum class KeyOutcome { Refuse, Consumed, Insert };
    KeyOutcome filterKey(QChar key);
    bool outOfRange(double value) const;
    QRect textRect() const;
    bool fits(const QString& text) const;

    int m_decimals = 2;
    double m_minValue = 0;
    double m_maxValue = 0;
    bool m_showSeparator = true;
    bool m_entered = false;
    bool m_selectOnRelease = false;
    NotifyEvent m_onOutOfRange;
    NotifyEvent m_onEnter;
    KeyPressEvent m_onKeyPress;
    KeyDownEvent m_onKeyDown;
    mavren::ui::ExitHandler m_onExit;
};
