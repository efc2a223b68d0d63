// SPDX-License-Identifier: MIT
#pragma once

// Gives the heap's free memory back to the system. Loading the text frees its decoded copy and
// the reader's buffers, megabytes that the allocator would otherwise keep for the whole run.
void releaseFreedHeap();
