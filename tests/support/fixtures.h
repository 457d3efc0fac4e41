#pragma once

// Files of tests/fixtures/: inputs a test reads and golden outputs it compares against.
//
// Golden files: with MAVREN_UPDATE_GOLDEN=1 in the environment, expectGolden() writes the
// actual output over the file instead of comparing (to review with git diff before committing).
#include <QByteArray>
#include <QString>

namespace mavren::test {

// tests/fixtures/<relative>.
QString fixturePath(const QString& relative);

// The bytes of any file; empty when it cannot be read.
QByteArray readFile(const QString& path);
// A fixture's bytes; a missing or empty fixture is a test failure.
QByteArray readFixture(const QString& relative);
// A fixture as UTF-8 text.
QString readFixtureText(const QString& relative);

// Compares `actual` with the golden file tests/fixtures/<relative> (or writes it, see above).
void expectGolden(const QString& relative, const QByteArray& actual);

} // namespace mavren::test
