// SPDX-License-Identifier: MIT
#include "platform/HeapTrim.h"

#include <malloc.h>

// Has the C runtime hand unused heap memory back to Windows, ignoring failure.
void releaseFreedHeap()
{
    _heapmin();
}
