// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>

// The properties each fuzz target asserts, as plain functions of the input bytes. The libFuzzer
// entry points and the corpus replay in the normal suite call the same functions. Each returns
// an empty string when every property holds, otherwise a description of the first that fails.

// The input is data.dat: the log scan and the writing rule on a small fixed text.
QString checkDailyLog(const QByteArray &log);

// The input is the scripture document: the loader against an independent scan of its start tags.
QString checkScriptureLoader(const QByteArray &document);

// The input is an executable: the package-note reader against an independent walk of the file.
QString checkElfNote(const QByteArray &file);
