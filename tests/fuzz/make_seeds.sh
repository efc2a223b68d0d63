#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Writes the generated seed files of the fuzz corpus: the logs, the truncations of the real
# document and the seed executables. The regression inputs in the corpus are kept as they are.
# Run it again after a change to the document or to quillmere_add_package_note, and commit the
# result.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
corpus=$here/corpus
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# --- fuzz_daily_log: logs as the program writes them, and what else data.dat may hold ----------
logs=$corpus/fuzz_daily_log
mkdir -p "$logs"
# An entry for each day before 24.03.07 (the check's first "today"), newest first.
entries() { # count
    local i
    for ((i = 0; i < $1; i++)); do
        printf '%d,%d,%d,24.02.%02d;' $((i % 3)) $((i % 2)) $((i % 4)) $((28 - i % 28))
    done
}
: > "$logs/empty.dat"
printf '0,1,2,24.03.06;' > "$logs/one-entry.dat"
entries 29 > "$logs/29-entries.dat"
entries 30 | head -c -1 > "$logs/30-entries.dat"
printf '2,0,3,24.03.07;2,0,3,24.03.07;0,0,0,24.03.06;' > "$logs/today-first.dat"
printf '0,0,1,24.03.06;1,0,0,24.03.08;2,0,1,24.03.07;' > "$logs/today-behind.dat"
printf '9,9,9,24.03.07;-1,0,0,24.03.08;1,0,0,24.03.07;' > "$logs/today-outside-text.dat"
# Every verse of the full small text under another day: the redraws reach their limit.
printf '0,0,0,24.01.01;0,0,1,24.01.01;0,0,2,24.01.01;0,1,0,24.01.01;0,1,1,24.01.01;' > "$logs/every-verse.dat"
printf '1,0,0,24.01.01;2,0,0,24.01.01;2,0,1,24.01.01;2,0,2,24.01.01;2,0,3,24.01.01;' >> "$logs/every-verse.dat"
# Dates that differ from today's only by a line break or a blank.
printf '1,0,0,24.03.07\n;2,0,1,24.03.08 ;0,0,0,24.03.06;' > "$logs/today-with-blanks.dat"
printf 'a text without separators' > "$logs/foreign-text.dat"
printf '1,2,3,24.03.07\n;0,0,0;Gr\xc3\xbc\xc3\x9fe \xe2\x9c\x93,,,;\xff\xfe,1,2,24.03.08;' > "$logs/foreign-fields.dat"
printf '0,0,1,24.03.06;\r\n' > "$logs/line-break.dat"

# --- fuzz_scripture_loader: the real document, truncations and small constructs ----------------
documents=$corpus/fuzz_scripture_loader
mkdir -p "$documents"
asv=$root/resources/ASV.xml
ln -sfn ../../../../resources/ASV.xml "$documents/ASV.xml"
head -c 2048 "$asv" > "$documents/ASV-first-2KB.xml"
head -c 51200 "$asv" > "$documents/ASV-first-50KB.xml"
# Cut inside a verse's TEXT value, and inside the name of a CHAPTER start tag.
cut_at() { # pattern occurrence extra output
    local offset
    offset=$(grep -bo -- "$1" "$asv" | sed -n "$2p" | cut -d: -f1)
    head -c $((offset + $3)) "$asv" > "$documents/$4"
}
cut_at 'TEXT="' 40 12 ASV-cut-in-value.xml
cut_at '<CHAPTER' 3 4 ASV-cut-in-tag.xml
# Genesis 1 whole, its book and the document closed: well-formed and small.
{ sed -n '1,36p' "$asv"; printf '    </BOOK>\n</BIBLE>\n'; } > "$documents/genesis-1.xml"
cat > "$documents/constructs.xml" <<'XML'
<?xml version="1.0"?>
<!-- every construct the scanner follows -->
<BIBLE NAME='single quotes'>
    <BOOK NAME="A > B" EXTRA = "x">
        <CHAPTER NUMBER="1"><![CDATA[<VERSE/>]]>
            <VERSE TEXT="line
break	tab" NUMBER="1"/>
            <VERSE NUMBER="2"></VERSE>
            <verse NUMBER="3"/>
        </CHAPTER>
    </BOOK>
    <BOOK/>
    <VERSE NUMBER="after a book without chapters"/>
</BIBLE>
<!-- after the document element -->
XML
# Numbers that differ between chapters at the same position, as in a psalm without verse 1.
cat > "$documents/numbering.xml" <<'XML'
<?xml version="1.0"?>
<BIBLE>
<BOOK NAME="Psalms"><CHAPTER NUMBER="1"><VERSE NUMBER="1" TEXT="a"/><VERSE NUMBER="2" TEXT="b"/></CHAPTER>
<CHAPTER NUMBER="2"><VERSE NUMBER="2" TEXT="c"/><VERSE NUMBER="3" TEXT="d"/><VERSE TEXT="no number"/></CHAPTER></BOOK>
<BOOK NAME="Other"><CHAPTER NUMBER="3"><VERSE NUMBER="1" TEXT="e"/></CHAPTER><CHAPTER/></BOOK>
</BIBLE>
XML
cat > "$documents/namespaces.xml" <<'XML'
<BIBLE xmlns:s="urn:scripture"><s:BOOK NAME="Prefixed"><CHAPTER NUMBER="1"><s:VERSE s:NUMBER="1" NUMBER="2" TEXT="t"/></CHAPTER></s:BOOK></BIBLE>
XML
cat > "$documents/entities.xml" <<'XML'
<!DOCTYPE BIBLE [
<!ENTITY verse "<VERSE NUMBER='1' TEXT='from an entity'/>">
<!ENTITY name "Entity &#38;amp; reference &gt;">
]>
<BIBLE><BOOK NAME="&name;"><CHAPTER NUMBER="&#49;">&verse;&verse;<?pi data?></CHAPTER></BOOK></BIBLE>
XML
printf '<BIBLE><BOOK NAME="a"><CHAPTER NUMBER="1"><VERSE NUMBER="1"/></CHAPTER><BOOK NAME="b"/></BOOK><CHAPTER/></BIBLE>' > "$documents/mismatched-end.xml"
# Well-formed, with a declared encoding that the decoded text ignores.
printf '<?xml version="1.0" encoding="ISO-8859-1"?>\n<BIBLE><BOOK NAME="Caf\xc3\xa9"><CHAPTER NUMBER="1"><VERSE NUMBER="1" TEXT="\xe2\x80\x94 \xc2\xb6"/></CHAPTER></BOOK></BIBLE>\n' > "$documents/declared-latin-1.xml"

# --- fuzz_elf_note: small real executables with and without the note ---------------------------
executables=$corpus/fuzz_elf_note
mkdir -p "$executables"
build_seeds() { # name version [cmake arguments...]
    local name=$1 version=$2
    shift 2
    cmake -S "$here/seeds/elf" -B "$work/$name" -DSEED_VERSION="$version" "$@" > /dev/null
    cmake --build "$work/$name" > /dev/null
}
build_seeds native 1.0.0.0
cp "$work/native/with_note" "$executables/x86_64-with-note"
cp "$work/native/without_note" "$executables/x86_64-without-note"
cross() { # name triple version
    build_seeds "$1" "$3" -DFREESTANDING=ON -DCMAKE_TRY_COMPILE_TARGET_TYPE=STATIC_LIBRARY \
        -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
        -DCMAKE_C_COMPILER_TARGET="$2" -DCMAKE_CXX_COMPILER_TARGET="$2"
    cp "$work/$1/with_note" "$executables/$1-with-note"
}
cross i386 i386-linux-gnu 65535.1.2.3
cross powerpc powerpc-linux-gnu 2.5
cross powerpc64 powerpc64-linux-gnu 3
# Note layouts the small executables lack.
python3 "$here/seeds/craft_elf.py" "$executables"

ls -l "$logs" "$documents" "$executables"
