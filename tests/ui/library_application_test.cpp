/*
 * Tests the application object that adopts forms and other objects. Closing an adopted form must
 * not end a running event loop, while a plain host window closing does. Adopted objects are
 * destroyed when the application goes, and objects deleted earlier drop out of its list.
 * instance() points at the one live object only while it exists. Both close tests run a real
 * exec() through closeInsideEventLoop.
 */
#include "tests/support/ui/modal_helper.h"

#include "platform/ui/library_application.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>

using namespace mavren::test;
using namespace mavren::ui;

namespace {

class LibraryApplicationTest : public WidgetTest {};

// Shows `window`, closes it from the event loop, and tells whether that ended the
// application's event loop (exec() returning 0) or not (the fallback exit code 42).
int closeInsideEventLoop(QWidget* window)
{
    // Quit-on-last-window-closed is switched on so the control test ends with 0 when its window
    // closes; with adoption, the loop can only end through the 42 timer.
    QApplication::setQuitOnLastWindowClosed(true);
    window->show();
    QTimer::singleShot(50, window, [window] { window->close(); });
    // The close fires at 50 ms and this exit at 500 ms, so a 42 means the loop outlived the close.
    QTimer::singleShot(500, qApp, [] { QCoreApplication::exit(42); });
    return QApplication::exec();
}

} // namespace

TEST_F(LibraryApplicationTest, ClosingAnOwnedFormDoesNotEndTheHostsEventLoop)
{
    LibraryApplication app;
    auto* form = app.adopt(new QDialog);
    EXPECT_EQ(closeInsideEventLoop(form), 42);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(app.forms(), QList<QWidget*>{form}) << "closing hides the form; it stays owned";
}

TEST_F(LibraryApplicationTest, AHostWindowClosingDoesEndIt)
{
    // The same check without adoption, so that the one above can fail.
    QDialog hostWindow;
    EXPECT_EQ(closeInsideEventLoop(&hostWindow), 0);
}

TEST_F(LibraryApplicationTest, FreesItsFormsNewestFirstAndForgetsThoseFreedEarlier)
{
    QStringList freed;
    auto track = [&freed](QWidget* w, const QString& name) {
        QObject::connect(w, &QObject::destroyed, [&freed, name] { freed << name; });
        return w;
    };
    auto app = std::make_unique<LibraryApplication>();
    app->adopt(track(new QDialog, QStringLiteral("search")));
    QWidget* error = app->adopt(track(new QDialog, QStringLiteral("error")));
    app->adopt(track(new QDialog, QStringLiteral("report search")));
    auto* dataModule = app->adopt(new QObject);
    QObject::connect(dataModule, &QObject::destroyed, [&freed] { freed << QStringLiteral("data module"); });

    // Deleting an adopted form directly must remove it from forms(): three forms less this one
    // leaves 2, and nothing else is freed yet.
    delete error; // freed by its own caller, as LibExit does
    EXPECT_EQ(app->forms().size(), 2);
    EXPECT_EQ(freed, QStringList{QStringLiteral("error")});
    // Destroying the application frees the remaining forms newest first, "report search" before
    // "search". The plain QObject goes after them, even though it was adopted last.
    app.reset();
    EXPECT_EQ(freed,
              (QStringList{QStringLiteral("error"), QStringLiteral("report search"), QStringLiteral("search"),
                           QStringLiteral("data module")}));
}

TEST_F(LibraryApplicationTest, InstanceIsTheLiveObjectAndTheHandleIsCreatedOnce)
{
    EXPECT_EQ(LibraryApplication::instance(), nullptr);
    {
        LibraryApplication app;
        EXPECT_EQ(LibraryApplication::instance(), &app);
        EXPECT_FALSE(app.handleAllocated());
        // A second createHandle must be harmless; the flag only reports that a handle exists.
        app.createHandle();
        app.createHandle();
        EXPECT_TRUE(app.handleAllocated());
        EXPECT_FALSE(app.hasExceptionHandler());
        app.setExceptionHandler([](QObject*, const std::exception&) {});
        EXPECT_TRUE(app.hasExceptionHandler());
    }
    // Once the object's scope ends, instance() is null again, so nothing may keep that pointer
    // past the object's life.
    EXPECT_EQ(LibraryApplication::instance(), nullptr);
}
