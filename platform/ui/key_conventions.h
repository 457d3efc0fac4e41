#pragma once

#include "platform/platform_export.h"

#include <functional>

class QKeyEvent;
class QTableView;
class QWidget;

// The keyboard conventions shared by the library's forms.
//
// Key preview: a window may see every key press before its focused control, as the original
// forms did with their key-preview switch. The handler runs inside the event guard (an error
// consumes the key). One application-wide event filter serves every window; the host's
// QApplication::notify() is left alone.
//
// Enter: in an editor, a filter dialog or a single-window tool Enter moves the focus to the
// next control; in a standard data grid it moves to the next column, wrapping to the first,
// and the grid still receives the key; memos keep their Enter (EnterRule::KeepMemoEnter).
// The dialogs of the TFilter5 kind move on from memos too (EnterRule::MemoMovesOn).
namespace mavren::ui {

// Return true to consume the key: the focused control then never sees it.
using KeyPreviewHandler = std::function<bool(QKeyEvent* event)>;

// Installs (or, with an empty handler, removes) the key preview of a top-level window.
MAVREN_PLATFORM_EXPORT void setKeyPreview(QWidget* window, KeyPreviewHandler handler);

enum class EnterRule {
    KeepMemoEnter, // record editors, TFilter, TF_Single_Form5
    MemoMovesOn,   // TFilter5: memos move on as well; nothing happens without an active control
};

// Return and keypad Enter, without Ctrl or Alt.
MAVREN_PLATFORM_EXPORT bool isEnterKey(const QKeyEvent* event);

// Applies the Enter rule of `window` to a key press seen by its key preview. Returns true when
// the key is consumed. Does nothing (false) for any other key.
MAVREN_PLATFORM_EXPORT bool applyEnterRule(QWidget* window, QKeyEvent* event, EnterRule rule);

// A standard data grid is a QTableView that is not marked as one of the grid library's grids;
// the Enter rule of columns applies to it alone.
MAVREN_PLATFORM_EXPORT bool isStandardDataGrid(const QWidget* widget);
MAVREN_PLATFORM_EXPORT void markGridLibraryGrid(QWidget* grid);
// A memo: a multi-line text control.
MAVREN_PLATFORM_EXPORT bool isMemo(const QWidget* widget);

// The grid's current column moves one to the right in display order, skipping hidden
// columns, and from the last back to the first; the row stays.
MAVREN_PLATFORM_EXPORT void moveToNextColumn(QTableView* grid);

// Moves the focus to the next control of the window in tab order, wrapping. False when no
// control can take it.
MAVREN_PLATFORM_EXPORT bool focusNextControl(QWidget* window);

} // namespace mavren::ui
