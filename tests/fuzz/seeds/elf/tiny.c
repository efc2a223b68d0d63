// SPDX-License-Identifier: MIT
/* The smallest program to carry a package note: the seed executables of fuzz_elf_note. */
#ifdef FREESTANDING
void _start(void)
{
    for (;;) {}
}
#else
int main(void)
{
    return 0;
}
#endif
