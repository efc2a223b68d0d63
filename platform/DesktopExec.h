// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

// Writes a program path as the value of a desktop entry's Exec key, with no arguments. Two layers
// of the Desktop Entry rules apply: a path with a reserved character is double-quoted, with a
// backslash before " ` $ and \ inside the quotes; then the string-value escapes turn each
// backslash into \\ and a newline, tab or carriage return into \n, \t, \r. A literal % is
// written %% so that it is not read as a field code.
QString desktopExecQuote(const QString &path);
