#pragma once

class QWidget;

// Shows a form of the library (created with the application object as owner) for an entry
// point. The server's clock is read first, in both modes.
// - Not modal: the form is shown and stays with the application object.
// - Modal: when the server's clock and the local one differ by more than 0.125 day (three
//   hours), a warning box says so and the form is not shown; otherwise it is shown modally.
//   Either way it is freed afterwards.
// An error reading the server's clock leaves before anything is shown; the form is then left
// to its owner.
void ShowForm(QWidget* form, bool modal);

// The clock check, in whole seconds (the server's clock has no finer grain): true when the
// clocks lie within three hours of each other, both ends included.
class QDateTime;
bool ClocksAgree(const QDateTime& server, const QDateTime& local);
