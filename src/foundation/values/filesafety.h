#pragma once
// Stored extensions and descriptions never steer a file path.
#include <QByteArray>
#include <QString>
#include <functional>

class QIODevice;

namespace bv {

// A stored extension as a file suffix: a dot and 1 to 10 letters or digits;
// anything else gives an empty suffix.
QString safeExtension(const QString &stored);

// A description made usable as a file name on any file system: no path
// separators or characters Windows refuses, no direction overrides, no leading
// or trailing dots, no device names, at most 200 bytes.
QString safeFileName(const QString &description);

// Writes `bytes` to `path` through a temporary file renamed at the end, so that
// a failed write leaves no half-written file under the final name.
bool writeFileAtomically(const QString &path, const QByteArray &bytes, QString *error = nullptr);
// The same for content written in steps: `write` puts it on the device and
// returns false to stop. Stopped or failed, the file under `path` stays as it
// was. Returns the error text; empty when written, writingCancelled when stopped.
QString writeFileInSteps(const QString &path, const std::function<bool(QIODevice &)> &write);

}  // namespace bv
