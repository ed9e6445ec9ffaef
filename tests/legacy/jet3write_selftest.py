#!/usr/bin/env python3
"""Self-test of jet3write.py against mdbtools' own export.

Writes one Jet 3 file of a few hundred rows whose texts, memos and objects have every length
that matters (empty, in the row, on one long-value row, chained over pages; rows past 256 and
512 bytes, so their offsets need the jump table) and a Turkish database password, then reads
the table back with mdb-export and compares every value.  Exit status 0: all equal.
Usage: jet3write_selftest.py [path/to/jet3write.py]
"""

import base64
import csv
import io
import json
import os
import random
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
writer = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, 'jet3write.py')
rnd = random.Random(5)
LETTERS = 'ğüşıöçİĞÜŞÖÇ abc'


def text(n):
    return ''.join(rnd.choice(LETTERS) for _ in range(n))


cols = [{'name': 'ID', 'type': 'counter'}, {'name': 'A', 'type': 'text', 'size': 255},
        {'name': 'B', 'type': 'text', 'size': 255}, {'name': 'C', 'type': 'text', 'size': 200},
        {'name': 'M', 'type': 'memo'}, {'name': 'O', 'type': 'ole'}, {'name': 'Y', 'type': 'boolean'},
        {'name': 'L', 'type': 'long'}]
rows = []
for i in range(1, 400):
    memo = None if i % 7 == 0 else text(rnd.choice([0, 10, 64, 65, 500, 2036, 2037, 5000, 8000]))
    blob = None if i % 5 == 0 else bytes(rnd.randrange(256) for _ in range(rnd.choice([1, 64, 65, 2000, 2036, 7000])))
    rows.append([i, text(rnd.randrange(0, 256)), None if i % 3 == 0 else text(rnd.randrange(0, 256)),
                 text(rnd.randrange(0, 201)), memo, None if blob is None else base64.b64encode(blob).decode(),
                 i % 2 == 0, i * 1000])

with tempfile.TemporaryDirectory() as work:
    layout, mdb = os.path.join(work, 'layout.json'), os.path.join(work, 'selftest.mdb')
    with open(layout, 'w', encoding='utf-8') as fh:
        json.dump({'password': 'şifre', 'tables': [{'name': 'Büyük', 'columns': cols, 'rows': rows}]}, fh, ensure_ascii=False)
    subprocess.run([sys.executable, writer, mdb, layout], check=True)
    out = subprocess.run(['mdb-export', '-b', 'hex', mdb, 'Büyük'], capture_output=True, check=True)

got = list(csv.reader(io.StringIO(out.stdout.decode('utf-8'), newline='')))[1:]
bad = 0 if len(got) == len(rows) else 1
for g, r in zip(got, rows):
    want = [str(r[0]), r[1], r[2] or '', r[3], r[4] or '',
            '' if r[5] is None else base64.b64decode(r[5]).hex().upper(), '1' if r[6] else '0', str(r[7])]
    for name, a, b in zip([c['name'] for c in cols], g, want):
        if a != b:
            bad += 1
            print('row %s column %s: got %r (%d), want %r (%d)' % (r[0], name, a[:60], len(a), b[:60], len(b)))
print('%d rows exported, %d differences%s' % (len(got), bad, ', stderr: ' + out.stderr.decode() if out.stderr else ''))
sys.exit(1 if bad or out.stderr else 0)
