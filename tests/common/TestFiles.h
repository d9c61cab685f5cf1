// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace testhost {

// Mounts a tmpfs of `kib` KiB on `dir`, in a mount namespace of this test
// program's own so that nothing outside it sees the mount (the calling
// thread's: write from it). False where the machine does not let the
// program mount (no root, or a container without the right): the test then
// skips.
bool mountTinyFileSystem(const QString& dir, int kib);

// Fills the file system that holds `dir` to the last byte.
void fillFileSystem(const QString& dir);

// Unmounts what mountTinyFileSystem mounted on dir.
void unmountTinyFileSystem(const QString& dir);

// What is at path, without following a link: "nothing", "link to <target>",
// "fifo", "folder", "device", "socket" or "file <content>".
QString shapeOf(const QString& path);

// Writes an executable shell script `name` with `body` into a temporary
// folder of the test's own (a stand-in program); its path, empty on failure.
QString writeScript(const QString& name, const QByteArray& body);

} // namespace testhost
