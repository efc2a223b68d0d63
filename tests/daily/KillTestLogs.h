// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

// The two logs that the writer child puts down in turn: of different lengths and bytes, and large
// enough that a kill often lands inside a write.
inline QString killTestLog(int which)
{
    return which == 0 ? QStringLiteral("1,2,3,24.03.06;").repeated(40000)
                      : QStringLiteral("4,5,6,24.03.07;").repeated(90000);
}
