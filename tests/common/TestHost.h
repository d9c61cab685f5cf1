// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>

// Helpers for tests that run against the stand-in host services.
namespace testhost {

// Loads a profile document into the host services; a load error is reported
// as a test failure (with the loader's message).
void loadProfile(const QByteArray& json);
// The same for a profile file (profiles/<name> of the source tree when name
// is relative: "sample.json").
void loadProfileFile(const QString& name);
// Loads the shell's sample profile (profiles/sample.json).
void loadSampleProfile();
// Empties every host service.
void resetHost();

// A new empty directory that lives until the test program ends.
QString tempDir();
// Points the host's application-data directory at a new empty directory and
// returns its path. Call it after loading a profile (a load resets it).
QString tempAppDir();

} // namespace testhost
