#!/usr/bin/env python3
"""jet3write.py - write a small Microsoft Jet 3 (Access 97) .mdb file for the tests.

Usage:  jet3write.py OUT.mdb LAYOUT.json      (LAYOUT.json may be - for stdin)

Standard library only.  Layout as mdbtools' format notes (HACKING) describe Jet 3
and as libmdb reads it: 2 KB pages; page 0 the database header (version byte 0,
block at 0x18 masked with RC4 over 126 bytes), page 1 the global usage map,
page 2 the MSysObjects definition, then usage-map pages and, per table, its
definition page, data pages and long-value (LVAL) pages.  No indexes.

Text is single-byte in the file's Windows code page (1254, Turkish, unless the
layout says otherwise); offsets in a row are one byte, with a jump table for rows
longer than 256 bytes.

LAYOUT.json:
  {"tables": [{"name": "T", "columns": [{"name": "ID", "type": "counter"},
                                        {"name": "Adi", "type": "text", "size": 50}, ...],
               "rows": [[1, "Ali", ...], {"ID": 2, "Adi": "Veli"}, ...]}, ...],
   "password": "optional database password (at most 20 bytes in the code page)",
   "codepage": 1254,            optional; 0 writes a header that names no code page
   "created": "optional YYYY-MM-DDTHH:MM:SS for the catalogue's dates (default: now)"}

Column types: counter, boolean, byte, integer, long, single, double, currency,
datetime, text (size 1..255), memo, ole; binary (size 1..255) as the catalogue has it.
Values: JSON null = NULL (boolean NULL is stored as false); datetime as
"YYYY-MM-DD", "YYYY-MM-DDTHH:MM:SS" or a raw day number; currency as number or
decimal string (exact to 4 places); ole and binary as base64 text or {"hex": ...}.
Memo and OLE values up to 64 bytes stay in the row; longer ones go to one LVAL
row, or a chain of LVAL pages when longer than a page holds.
"""

import base64
import binascii
import datetime
import decimal
import json
import os
import struct
import sys

PG = 2048
DATA_HDR = 10                 # page type, 1, free space, owner, row count
TDEF_COLS = 43                # first column entry on a table definition page
COL_ENTRY = 18
MAP_BYTES = 128               # bitmap bytes of an inline usage map
MAP_ROW = 1 + 4 + MAP_BYTES
LV_INLINE_MAX = 64
LV_ROW_MAX = PG - DATA_HDR - 2            # one LVAL row on a page of its own
LV_CHUNK = LV_ROW_MAX - 4                 # data per row of a chain (after the next pointer)
SORT_GENERAL = 0x0409
OLE_EPOCH = datetime.datetime(1899, 12, 30)
RC4_KEY = b'\xc7\xda\x39\x6b'

# name -> (type code, bytes in the fixed part, or None for a variable column)
TYPES = {
    'boolean': (0x01, 0), 'byte': (0x02, 1), 'integer': (0x03, 2), 'long': (0x04, 4),
    'counter': (0x04, 4), 'currency': (0x05, 8), 'single': (0x06, 4), 'double': (0x07, 8),
    'datetime': (0x08, 8), 'binary': (0x09, None), 'text': (0x0A, None), 'ole': (0x0B, None),
    'memo': (0x0C, None),
}


class LayoutError(Exception):
    pass


def rc4(key, data):
    s = list(range(256))
    j = 0
    for i in range(256):
        j = (j + s[i] + key[i % len(key)]) & 0xFF
        s[i], s[j] = s[j], s[i]
    out = bytearray(data)
    i = j = 0
    for n in range(len(out)):
        i = (i + 1) & 0xFF
        j = (j + s[i]) & 0xFF
        s[i], s[j] = s[j], s[i]
        out[n] ^= s[(s[i] + s[j]) & 0xFF]
    return bytes(out)


def ole_date(v):
    if isinstance(v, (int, float)) and not isinstance(v, bool):
        return float(v)
    for fmt in ('%Y-%m-%dT%H:%M:%S', '%Y-%m-%d %H:%M:%S', '%Y-%m-%d'):
        try:
            dt = datetime.datetime.strptime(str(v), fmt)
            break
        except ValueError:
            dt = None
    if dt is None:
        raise LayoutError('bad datetime %r' % (v,))
    days = (dt.date() - OLE_EPOCH.date()).days
    frac = (dt.hour * 3600 + dt.minute * 60 + dt.second) / 86400.0
    # before 1899-12-30 the day part is negative and the time still counts away from zero
    return days + frac if days >= 0 else days - frac


def whole(v, lo, hi, what):
    if isinstance(v, bool) or not isinstance(v, int) or not lo <= v <= hi:
        raise LayoutError('bad %s value %r' % (what, v))
    return v


def blob(v):
    try:
        if isinstance(v, dict) and 'hex' in v:
            return bytes.fromhex(v['hex'])
        return base64.b64decode(v, validate=True)
    except (TypeError, ValueError, binascii.Error) as e:
        raise LayoutError('bad OLE value: %s' % e)


class Column:
    def __init__(self, layout, num, codec):
        if not isinstance(layout, dict) or 'name' not in layout or 'type' not in layout:
            raise LayoutError('column needs "name" and "type": %r' % (layout,))
        self.name, self.kind, self.num, self.codec = str(layout['name']), str(layout['type']).lower(), num, codec
        if self.kind not in TYPES:
            raise LayoutError('column %s: unknown type %r' % (self.name, layout['type']))
        self.type, self.fsize = TYPES[self.kind]
        self.fixed = self.fsize is not None
        self.is_lv = self.kind in ('memo', 'ole')
        self.textual = self.kind in ('text', 'memo')
        if self.kind in ('text', 'binary'):
            self.length = int(layout.get('size', 255))
            if not 1 <= self.length <= 255:
                raise LayoutError('%s column %s: size must be 1..255' % (self.kind, self.name))
        else:
            self.length = 0 if self.is_lv else max(self.fsize, 1)
        self.fixed_off = self.var_idx = 0

    def entry(self):
        flags = 0x02 | (0x01 if self.fixed else 0) | (0x04 if self.kind == 'counter' else 0)
        sort_order = SORT_GENERAL if self.textual else 0
        code_page = self.codec[1] if self.textual else 0
        return struct.pack('<BHHHHHHBHH', self.type, self.num, 0 if self.fixed else self.var_idx, self.num,
                           sort_order, code_page, 0, flags, self.fixed_off if self.fixed else 0, self.length)

    def encode_fixed(self, v):
        k = self.kind
        if k == 'byte':
            return struct.pack('<B', whole(v, 0, 255, k))
        if k == 'integer':
            return struct.pack('<h', whole(v, -32768, 32767, k))
        if k in ('long', 'counter'):
            return struct.pack('<i', whole(v, -2**31, 2**31 - 1, k))
        if k == 'single':
            return struct.pack('<f', float(v))
        if k == 'double':
            return struct.pack('<d', float(v))
        if k == 'datetime':
            return struct.pack('<d', ole_date(v))
        try:
            d = decimal.Decimal(str(v)) * 10000
        except decimal.InvalidOperation:
            d = None
        if d is None or not d.is_finite() or d != d.to_integral_value():
            raise LayoutError('currency %r is not exact to 4 places' % (v,))
        units = int(d)
        if not -2**63 <= units < 2**63:
            raise LayoutError('currency %r out of range' % (v,))
        return struct.pack('<q', units)

    def encode_var(self, v):
        if self.textual:
            try:
                b = str(v).encode(self.codec[0])
            except UnicodeEncodeError as e:
                raise LayoutError('%s: %s has no letter for %r' % (self.name, self.codec[0], e.object[e.start:e.end]))
            if self.kind == 'text' and len(b) > self.length:
                raise LayoutError('text too long for %s(%d)' % (self.name, self.length))
            return b
        b = blob(v)
        if self.kind == 'binary' and len(b) > self.length:
            raise LayoutError('binary value too long for %s(%d)' % (self.name, self.length))
        return b


class Table:
    def __init__(self, name, columns, rows, codec, system=False):
        if not 1 <= len(name) <= 64 or not columns:
            raise LayoutError('table %r needs a name of 1..64 characters and columns' % name)
        self.name, self.rows, self.system = name, rows, system
        self.columns = [Column(c, i, codec) for i, c in enumerate(columns)]
        if len({c.name.lower() for c in self.columns}) != len(self.columns):
            raise LayoutError('table %s: duplicate column' % name)
        off = nvar = 0
        for c in self.columns:
            if c.fixed:
                c.fixed_off, off = off, off + c.fsize
            else:
                c.var_idx, nvar = nvar, nvar + 1
        self.fixed_len, self.num_var = off, nvar
        self.lv_cols = [c for c in self.columns if c.is_lv]
        self.tdef_page = None
        self.data_pages, self.lv_pages, self.maps = [], {c.num: [] for c in self.lv_cols}, {}
        self.autonum = 0

    def values(self, r):
        if isinstance(r, dict):
            byname = {k.lower(): v for k, v in r.items()}
            if set(byname) - {c.name.lower() for c in self.columns}:
                raise LayoutError('table %s: unknown column in %r' % (self.name, r))
            return [byname.get(c.name.lower()) for c in self.columns]
        if not isinstance(r, list) or len(r) > len(self.columns):
            raise LayoutError('table %s: bad row %r' % (self.name, r))
        return r + [None] * (len(self.columns) - len(r))


class Pages:
    def __init__(self):
        self.pages = []

    def alloc(self):
        self.pages.append(None)
        return len(self.pages) - 1

    def put(self, p, data):
        assert len(data) == PG, (p, len(data))
        self.pages[p] = bytes(data)


def data_page(owner, rows):
    """A data page (type 0x01); rows run down from the end of the page. owner: tdef page or b'LVAL'."""
    buf = bytearray(PG)
    pos = PG
    struct.pack_into('<BBH', buf, 0, 0x01, 0x01, PG - DATA_HDR - 2 * len(rows) - sum(map(len, rows)))
    buf[4:8] = owner if isinstance(owner, bytes) else struct.pack('<I', owner)
    struct.pack_into('<H', buf, 8, len(rows))
    for i, r in enumerate(rows):
        pos -= len(r)
        buf[pos:pos + len(r)] = r
        struct.pack_into('<H', buf, DATA_HDR + 2 * i, pos)
    return buf


def fits(rows, row):
    return DATA_HDR + 2 * (len(rows) + 1) + sum(map(len, rows)) + len(row) <= PG


def pack(pages, owner, rows):
    """Puts rows on as many data pages as they need; returns the page numbers."""
    groups = []
    for r in rows:
        if not groups or not fits(groups[-1], r):
            groups.append([])
        groups[-1].append(r)
    nums = []
    for g in groups:
        p = pages.alloc()
        pages.put(p, data_page(owner, g))
        nums.append(p)
    return nums


class LongValues:
    """The LVAL pages of one column: a value on one row, or chained over pages of its own."""

    def __init__(self, pages):
        self.pages, self.open, self.all = pages, None, []

    def _row(self, data):
        if self.open is None or not fits(self.open[1], data):
            self.open = [self.pages.alloc(), []]
            self.all.append(self.open)
        self.open[1].append(data)
        return (self.open[0] << 8) | (len(self.open[1]) - 1)

    def put(self, data):
        """The 12-byte header the row keeps for a value stored here."""
        if len(data) <= LV_ROW_MAX:
            return struct.pack('<III', len(data) | 0x40000000, self._row(data), 0)
        chunks = [data[i:i + LV_CHUNK] for i in range(0, len(data), LV_CHUNK)]
        own = [[self.pages.alloc(), []] for _ in chunks]
        for i, (page, chunk) in enumerate(zip(own, chunks)):
            page[1].append(struct.pack('<I', own[i + 1][0] << 8 if i + 1 < len(own) else 0) + chunk)
        self.all.extend(own)
        return struct.pack('<III', len(data), own[0][0] << 8, 0)

    def write(self):
        for page, rows in self.all:
            self.pages.put(page, data_page(b'LVAL', rows))
        return [p for p, _ in self.all]


def encode_row(tbl, values, lvals):
    mask = bytearray((len(tbl.columns) + 7) // 8)
    fixed = bytearray(tbl.fixed_len)
    var = [b''] * tbl.num_var
    for c, v in zip(tbl.columns, values):
        if c.kind == 'boolean':
            if v not in (None, False, True, 0, 1):
                raise LayoutError('bad boolean %r in %s' % (v, c.name))
            if v:
                mask[c.num // 8] |= 1 << (c.num % 8)   # a Yes/No value is its bit in the null mask
            continue
        if v is None:
            continue
        mask[c.num // 8] |= 1 << (c.num % 8)
        if c.fixed:
            fixed[c.fixed_off:c.fixed_off + c.fsize] = c.encode_fixed(v)
            continue
        b = c.encode_var(v)
        if c.is_lv:
            b = struct.pack('<III', len(b) | 0x80000000, 0, 0) + b if len(b) <= LV_INLINE_MAX else lvals[c.num].put(b)
        var[c.var_idx] = b
    row = bytearray([len(tbl.columns)]) + fixed
    if not tbl.num_var:
        return bytes(row + mask)
    at = []
    for b in var:
        at.append(len(row))
        row += b
    eod = len(row)
    at.append(eod)                                    # the end of the data counts as one more offset
    n = tbl.num_var
    # Offsets are single bytes; a row longer than 256 bytes keeps, per 256-byte step, the index
    # of the first offset at or past it (counting as many steps as the whole row's length gives).
    jumps = 0
    while (eod + n + 1 + jumps + 1 + len(mask) - 1) // 256 != jumps:
        jumps += 1
    if eod // 256 < jumps - 1:
        raise LayoutError('table %s: row too long for the Jet 3 jump table' % tbl.name)
    table = [next((i for i, a in enumerate(at) if a >= 256 * (k + 1)), 0xFF) for k in range(jumps)]
    row += bytes(a & 0xFF for a in reversed(at))     # eod first, the first column's offset last
    row += bytes(reversed(table))                    # the step of 256 next to the column count
    row += bytes([n]) + mask
    if len(row) > PG - DATA_HDR - 2:
        raise LayoutError('table %s: row too large (%d bytes)' % (tbl.name, len(row)))
    return bytes(row)


def inline_map(pages):
    """A usage map kept in its row (type 0): a start page and one bit per page after it."""
    start = (min(pages) & ~7) if pages else 0
    bits = bytearray(MAP_BYTES)
    for p in pages:
        if p - start >= MAP_BYTES * 8:
            raise LayoutError('pages %d..%d are too far apart for an inline usage map' % (start, max(pages)))
        bits[(p - start) // 8] |= 1 << ((p - start) % 8)
    return struct.pack('<BI', 0, start) + bytes(bits)


def tdef(tbl, nrows):
    body = bytearray()
    for c in tbl.columns:
        body += c.entry()
    for c in tbl.columns:
        name = c.name.encode(c.codec[0])
        body += struct.pack('<B', len(name)) + name
    for c in tbl.lv_cols:
        u, f = tbl.maps[('lvused', c.num)], tbl.maps[('lvfree', c.num)]
        body += struct.pack('<HII', c.num, u, f)
    body += b'\xff\xff'
    buf = bytearray(PG)
    if TDEF_COLS + len(body) > PG:
        raise LayoutError('table %s: definition larger than a page' % tbl.name)
    ncols = len(tbl.columns)
    struct.pack_into('<BB2sIIIIBHHHIIII', buf, 0, 0x02, 0x01, b'VC', 0, TDEF_COLS + len(body), nrows,
                     tbl.autonum, 0x53 if tbl.system else 0x4E, ncols, tbl.num_var, ncols, 0, 0,
                     tbl.maps['used'], tbl.maps['free'])
    buf[TDEF_COLS:TDEF_COLS + len(body)] = body
    return buf


def header(password, codec):
    buf = bytearray(PG)
    buf[0:4] = b'\x00\x01\x00\x00'
    buf[4:20] = b'Standard Jet DB\x00'
    struct.pack_into('<I', buf, 0x14, 0)            # version 0: Jet 3
    block = bytearray(126)                          # 0x18 .. 0x95

    def put(off, fmt, *v):
        struct.pack_into(fmt, block, off - 0x18, *v)
    put(0x3A, '<H', SORT_GENERAL)
    put(0x3C, '<H', codec[1])
    put(0x3E, '<I', 0)                              # no database key: pages are not encrypted
    try:
        pw = (password or '').encode(codec[0])
    except UnicodeEncodeError:
        raise LayoutError('password has letters outside %s' % codec[0])
    if len(pw) > 20:
        raise LayoutError('password longer than 20 bytes')
    block[0x42 - 0x18:0x42 - 0x18 + len(pw)] = pw
    buf[0x18:0x18 + 126] = rc4(RC4_KEY, bytes(block))
    return buf


def msys_objects(codec):
    cols = [('Id', 'long'), ('ParentId', 'long'), ('Name', 'text'), ('Type', 'integer'),
            ('DateCreate', 'datetime'), ('DateUpdate', 'datetime'), ('Owner', 'binary'), ('Flags', 'long'),
            ('Database', 'memo'), ('Connect', 'memo'), ('ForeignName', 'text'), ('RmtInfoShort', 'binary'),
            ('RmtInfoLong', 'ole'), ('Lv', 'ole'), ('LvProp', 'ole'), ('LvModule', 'ole'), ('LvExtra', 'ole')]
    return Table('MSysObjects', [{'name': n, 'type': t} for n, t in cols], [], codec, system=True)


def build(layout):
    if not isinstance(layout, dict) or not isinstance(layout.get('tables', []), list):
        raise LayoutError('the layout must be an object with a "tables" list')
    cp = int(layout.get('codepage', 1254))
    codec = ('cp%d' % cp if cp else 'cp1254', cp)  # 0: the header names none, the text is still Turkish
    try:
        ''.encode(codec[0])
    except LookupError:
        raise LayoutError('unknown code page %r' % cp)
    created = ole_date(layout.get('created') or datetime.datetime.now().strftime('%Y-%m-%dT%H:%M:%S'))

    user, names = [], {'msysobjects'}
    for ts in layout['tables']:
        name = str(ts.get('name', '')) if isinstance(ts, dict) else ''
        if name.lower() in names:
            raise LayoutError('duplicate or reserved table name %r' % name)
        names.add(name.lower())
        user.append(Table(name, ts.get('columns', []), ts.get('rows') or [], codec))
    msys = msys_objects(codec)
    tables = [msys] + user

    pages = Pages()
    pages.alloc()                                   # 0 header
    pages.alloc()                                   # 1 global usage map
    msys.tdef_page = pages.alloc()                  # 2: where libmdb looks for the catalogue
    keys = []
    for t in tables:
        keys += [(t, 'used'), (t, 'free')] + [(t, (k, c.num)) for c in t.lv_cols for k in ('lvused', 'lvfree')]
    per_page = (PG - DATA_HDR) // (MAP_ROW + 2)
    map_pages = [pages.alloc() for _ in range(-(-len(keys) // per_page))]
    for i, (t, k) in enumerate(keys):
        t.maps[k] = (map_pages[i // per_page] << 8) | (i % per_page)
    for t in user:
        t.tdef_page = pages.alloc()

    for t in user:
        lvals = {c.num: LongValues(pages) for c in t.lv_cols}
        rows = []
        for i, r in enumerate(t.rows):
            vals = t.values(r)
            try:
                rows.append(encode_row(t, vals, lvals))
            except LayoutError as e:
                raise LayoutError('table %s row %d: %s' % (t.name, i + 1, e))
            t.autonum = max([t.autonum] + [vals[c.num] for c in t.columns if c.kind == 'counter' and vals[c.num]])
        for c in t.lv_cols:
            t.lv_pages[c.num] = lvals[c.num].write()
        t.data_pages = pack(pages, t.tdef_page, rows)
        t.nrows = len(rows)

    flags_system = -2**31
    catalog = [(0x0F000001, 0x0F000000, 'Tables', 3, flags_system),
               (0x0F000002, 0x0F000000, 'Databases', 3, flags_system),
               (0x0F000003, 0x0F000000, 'Relationships', 3, flags_system),
               (2, 0x0F000001, 'MSysObjects', 1, flags_system)]
    catalog += [(t.tdef_page, 0x0F000001, t.name, 1, 0) for t in user]
    owner = base64.b64encode(b'\x01\x00').decode()
    msys_rows = [encode_row(msys, [i, parent, name, typ, created, created, owner, flags] + [None] * 9, {})
                 for i, parent, name, typ, flags in catalog]
    msys.data_pages = pack(pages, msys.tdef_page, msys_rows)
    msys.nrows = len(msys_rows)

    def with_room(ps):
        return [p for p in ps if struct.unpack_from('<H', pages.pages[p], 2)[0] >= 64]
    content = {}
    for t in tables:
        content[(t, 'used')], content[(t, 'free')] = t.data_pages, with_room(t.data_pages)
        for c in t.lv_cols:
            content[(t, ('lvused', c.num))] = t.lv_pages.get(c.num, [])
            content[(t, ('lvfree', c.num))] = with_room(t.lv_pages.get(c.num, []))
    for mi, mp in enumerate(map_pages):
        pages.put(mp, data_page(0, [inline_map(content[k]) for k in keys[mi * per_page:(mi + 1) * per_page]]))
    for t in tables:
        pages.put(t.tdef_page, tdef(t, t.nrows))
    pages.put(1, data_page(1, [inline_map([]), inline_map([])]))
    pages.put(0, header(layout.get('password'), codec))
    return b''.join(pages.pages)


def main(argv):
    if len(argv) != 3:
        sys.stderr.write('usage: %s OUT.mdb LAYOUT.json\n' % os.path.basename(argv[0]))
        return 2
    try:
        if argv[2] == '-':
            layout = json.load(sys.stdin)
        else:
            with open(argv[2], encoding='utf-8') as fh:
                layout = json.load(fh)
        data = build(layout)
    except (LayoutError, OSError, ValueError) as e:
        sys.stderr.write('jet3write: %s\n' % e)
        return 1
    tmp = argv[1] + '.tmp'
    with open(tmp, 'wb') as fh:
        fh.write(data)
    os.replace(tmp, argv[1])
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
