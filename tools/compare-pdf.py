#!/usr/bin/python3
"""Compares two PDFs of the same report as poppler reads them, after a change to the printing:
the same text under `pdftotext -layout`, the same words with the same boxes under `pdftotext -bbox`
(to 1e-6 pt, in any order), the same pages, and every font embedded in both.

    DRENOLIT_BENCH_PDF=/tmp/old.pdf old/drenolit_summary_bench --benchmark_filter=BM_SummaryPdf
    DRENOLIT_BENCH_PDF=/tmp/new.pdf build/bench/drenolit_summary_bench --benchmark_filter=BM_SummaryPdf
    tools/compare-pdf.py /tmp/old.pdf /tmp/new.pdf

Exit status 0 when they read the same.
"""
import subprocess, sys, re
a, b = sys.argv[1], sys.argv[2]
def out(*args): return subprocess.run(args, capture_output=True, check=True).stdout
ok = True
if out('pdftotext', '-layout', a, '-') != out('pdftotext', '-layout', b, '-'):
    print('layout text differs'); ok = False
def words(p):
    x = out('pdftotext', '-bbox', p, '-').decode()
    pages = re.findall(r'<page width="([\d.]+)" height="([\d.]+)">(.*?)</page>', x, re.S)
    return [(w, h, re.findall(r'<word xMin="([-\d.]+)" yMin="([-\d.]+)" xMax="([-\d.]+)" yMax="([-\d.]+)">(.*?)</word>', body)) for w, h, body in pages]
wa, wb = words(a), words(b)
if len(wa) != len(wb): print('pages', len(wa), len(wb)); ok = False
worst = 0; nw = 0; reordered = 0
key = lambda w: (w[4], round(float(w[1]), 3), round(float(w[0]), 3))
for pa, pb in zip(wa, wb):
    if pa[:2] != pb[:2]: print('page size differs'); ok = False
    if len(pa[2]) != len(pb[2]): print('word count differs'); ok = False; continue
    if pa[2] != pb[2] and [w[4] for w in pa[2]] != [w[4] for w in pb[2]]: reordered += 1
    for x, y in zip(sorted(pa[2], key=key), sorted(pb[2], key=key)):
        nw += 1
        if x[4] != y[4]: print('word differs', x, y); ok = False; break
        worst = max(worst, max(abs(float(p) - float(q)) for p, q in zip(x[:4], y[:4])))
if worst > 1e-6 + 1e-12: print('worst box difference', worst); ok = False
for p in (a, b):
    f = out('pdffonts', p).decode().splitlines()[2:]
    if not f or any(l.split()[-5] != 'yes' for l in f): print('font not embedded in', p, f); ok = False
print('pages listing their words in another order:', reordered)
print(('SAME' if ok else 'DIFFERENT'), 'pages', len(wa), 'words', nw, 'worst', worst)
sys.exit(0 if ok else 1)
