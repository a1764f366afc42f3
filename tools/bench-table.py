#!/usr/bin/python3
"""Prints the table of tools/bench.sh from the Google Benchmark JSON in the given folder.

Targets are the response times a user feels: 0.1 s for a pick (instant), 1 s for an action that
keeps the flow (OK, an output file), 4 s for the start-up (the splash stays that long anyway),
10 s for a long batch run.
"""
import glob
import json
import os
import re
import statistics
import sys

out = sys.argv[1]

# (file, benchmark name pattern, what, size, target in ms or None)
ROWS = [
    ("attach-delivered-*", r"BM_FirstAttach", "Первое подключение движка к базе", "поставляемая", 1000),
    ("attach-big-*", r"BM_FirstAttach", "Первое подключение движка к базе", "большая", 1000),
    ("scale", r"BM_StartOnCurrentFile", "Подключение при загруженном движке (со сверкой версии)", "поставляемая",
     1000),
    ("app-delivered", r"BM_ExecToDataReady", "Запуск: от запуска процесса до данных в главном окне (под заставкой)",
     "поставляемая", 100),
    ("app-big", r"BM_ExecToDataReady", "Запуск: от запуска процесса до данных в главном окне (под заставкой)",
     "большая", 100),
    ("app-delivered", r"BM_ExecToDataShown", "Запуск: от запуска процесса до данных в окне", "поставляемая", 100),
    ("app-big", r"BM_ExecToDataShown", "Запуск: от запуска процесса до данных в окне", "большая", 100),
    ("app-delivered", r"BM_StartUp", "Запуск: загрузка при старте и окна", "поставляемая", 4000),
    ("app-big", r"BM_StartUp", "Запуск: загрузка при старте и окна", "большая", 4000),
    ("app-delivered", r"BM_OkToResults", "OK → результаты в окне, 17 веществ", "поставляемая", 1000),
    ("app-delivered-100", r"BM_OkToResults", "OK → результаты в окне, 100 веществ", "поставляемая + 1 вид",
     20),
    ("app-big", r"BM_OkToResults", "OK → результаты в окне, 100 веществ", "большая", 20),
    ("run", r"BM_RunOneTransaction/big:0/own_kind:0/", "Расчет 100 веществ, одна транзакция (ядро)",
     "поставляемая + 1 вид", 20),
    ("run", r"BM_RunEveryStatementCommitted/big:0/own_kind:0/",
     "Расчет 100 веществ, каждая команда отдельно (прежний вариант, ядро)", "поставляемая + 1 вид", 1000),
    ("run", r"BM_RunOneTransaction/big:1/own_kind:1/", "Расчет 100 веществ, одна транзакция (ядро)", "большая",
     20),
    ("run", r"BM_RunEveryStatementCommitted/big:1/own_kind:1/",
     "Расчет 100 веществ, каждая команда отдельно (прежний вариант, ядро)", "большая", 1000),
    ("run", r"BM_RunOneTransactionWithoutVersionCheck/",
     "То же без проверки версии программы (шаг 050 снят, для сравнения)", "поставляемая + 1 вид", 1000),
    ("run", r"BM_ResultRowsWritten/check:1/", "100 строк результатов, с проверкой версии программы (откат, без диска)",
     "поставляемая + 1 вид", 1000),
    ("run", r"BM_ResultRowsWritten/check:0/", "100 строк результатов, без проверки (откат, без диска)",
     "поставляемая + 1 вид", 1000),
    ("journal", r"BM_Run/pollutants:100/journal:0", "Расчет 100 веществ без записи в журнал (ядро)",
     "поставляемая + 1 вид", 1000),
    ("journal", r"BM_Run/pollutants:100/journal:1", "Расчет 100 веществ с записью в журнал (ядро)",
     "поставляемая + 1 вид", 1000),
    ("journal", r"BM_JournalOpen/entries:100_", "Журнал: открытие окна", "100 записей", 150),
    ("journal", r"BM_JournalOpen/entries:100000_", "Журнал: открытие окна", "100 000 записей", 150),
    ("journal", r"BM_JournalFilter/entries:100000/text:0_", "Журнал: фильтр, текст у каждой 40-й записи",
     "100 000 записей", 30),
    ("journal", r"BM_JournalFilter/entries:100000/text:1_", "Журнал: фильтр по веществу", "100 000 записей", 30),
    ("journal", r"BM_JournalFilter/entries:100000/text:2_", "Журнал: фильтр, текст не найден ни в одной",
     "100 000 записей", 30),
    ("journal", r"BM_RunWithJournalOpen/window:0", "Расчет 100 веществ, журнал закрыт (ядро)", "10 000 записей",
     1000),
    ("journal", r"BM_RunWithJournalOpen/window:1", "Расчет 100 веществ, журнал открыт (ядро)", "10 000 записей",
     1000),
    ("app-delivered", r"BM_PickRegionAndCity/city:0", "Выбор субъекта в форме", "поставляемая", 100),
    ("app-big", r"BM_PickRegionAndCity/city:0", "Выбор субъекта в форме", "большая", 100),
    ("app-delivered", r"BM_PickRegionAndCity/city:1", "Выбор города в форме", "поставляемая", 100),
    ("app-big", r"BM_PickRegionAndCity/city:1", "Выбор города в форме", "большая", 100),
    ("report", r"BM_RenderFullReport", "Отчет RTF", "17 строк", 1000),
    ("report", r"BM_ExportXml", "Выгрузка XML", "17 строк", 1000),
    ("scale", r"BM_XmlExport/big:0/", "Выгрузка XML с запросом результатов", "поставляемая", 1000),
    ("scale", r"BM_XmlExport/big:1/", "Выгрузка XML с запросом результатов", "большая", 1000),
    ("scale", r"BM_MainResults/big:0/", "Запрос результатов главного окна", "поставляемая", 100),
    ("scale", r"BM_MainResults/big:1/", "Запрос результатов главного окна", "большая", 100),
    ("output", r"BM_PdfReport", "PDF", "100 строк", 1000),
    ("output", r"BM_Xlsx", "XLSX", "100 строк", 1000),
    ("output", r"BM_ChartsWindowOpen", "Окно диаграмм", "100 веществ", 1000),
    ("summary", r"BM_SummaryOpenFromJournal", "Сводка из журнала", "100 расчетов × 100 веществ", 200),
    ("summary", r"BM_SummaryReopenKept", "Сохраненная сводка", "100 расчетов × 100 веществ", 200),
    ("summary", r"BM_SummaryPdf", "PDF сводки (260 стр.)", "100 расчетов × 100 веществ", 500),
    ("reference", r"BM_OpenWindow", "Окно справочников: открытие", "большая", 1000),
    ("reference", r"BM_Save1000Rows", "Окно справочников: сохранение 1000 строк", "большая", 1000),
    ("reference-import", r"BM_Import100000Concentrations", "Окно справочников: загрузка CSV", "100 000 строк", 5000),
    ("reference-import", r"BM_ImportXlsx100000Concentrations", "Окно справочников: загрузка XLSX", "100 000 строк",
     8000),
    ("batch", r"BM_BatchInProcess/1000", "Пакет 1000 расчетов (в процессе)", "1000 × 17", 10000),
    ("batch", r"BM_BatchExecutable/1000/", "Пакет 1000 расчетов (drenolit-batch)", "1000 × 17", 10000),
    ("batch", r"BM_BatchExecutable/1/1/", "Пакет: запуск и завершение drenolit-batch", "1 × 17", None),
    ("batch", r"BM_BatchExecutable/10000/1/", "Пакет 10 000 расчетов, 1 задание", "10 000 × 17", 3000),
    ("batch", r"BM_BatchExecutable/10000/2/", "Пакет 10 000 расчетов, --jobs 2", "10 000 × 17", None),
    ("batch", r"BM_BatchExecutable/10000/4/", "Пакет 10 000 расчетов, --jobs 4", "10 000 × 17", None),
    ("store", r"BM_FourUpdates", "Четыре обновления строки", "поставляемая", 100),
    ("number", r"BM_GeneralText", "Число → текст", "1 число", None),
    ("number", r"BM_ParseDecimal", "Текст → число", "1 число", None),
]

UNIT = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1000.0}


def load(pattern):
    runs = []
    for path in sorted(glob.glob(os.path.join(out, pattern + ".json"))):
        with open(path, encoding="utf-8") as f:
            runs.extend(json.load(f).get("benchmarks", []))
    return runs


def median_ms(runs, name):
    medians = [b for b in runs if b.get("aggregate_name") == "median" and re.match(name, b["name"])]
    if medians:
        b = medians[0]
        return b["real_time"] * UNIT[b["time_unit"]]
    singles = [b["real_time"] * UNIT[b["time_unit"]] for b in runs
               if b.get("run_type", "iteration") == "iteration" and re.match(name, b["name"])]
    return statistics.median(singles) if singles else None


def shown(ms):
    if ms is None:
        return "—"
    if ms >= 1000:
        return f"{ms / 1000:.2f} с".replace(".", ",")
    if ms >= 1:
        return f"{ms:.1f} мс".replace(".", ",")
    return f"{ms * 1000:.2f} мкс".replace(".", ",")


print("| что | размер | медиана | цель |")
print("|---|---|---|---|")
for pattern, name, what, size, target in ROWS:
    ms = median_ms(load(pattern), name)
    mark = "" if ms is None or target is None or ms <= target else " ✗"
    print(f"| {what} | {size} | {shown(ms)}{mark} | {shown(target) if target else '—'} |")

# The one-transaction run against the statement-by-statement design, measured side by side in the
# same run of drenolit_run_bench.
for case, size in [("big:0/own_kind:0", "поставляемая + 1 вид"), ("big:1/own_kind:1", "большая")]:
    runs = load("run")
    one = median_ms(runs, rf"BM_RunOneTransaction/{case}/")
    every = median_ms(runs, rf"BM_RunEveryStatementCommitted/{case}/")
    ratio = None if not one or every is None else every / one
    mark = "" if ratio is None or ratio >= 20 else " ✗"
    text = "—" if ratio is None else f"{ratio:.0f}×"
    print(f"| Во сколько раз одна транзакция быстрее прежнего варианта (100 веществ, ядро) | {size} | "
          f"{text}{mark} | не меньше 20× |")

# Synchronous page writes of one calculation (forced writes: every page write waits for the disk),
# from the engine's own I/O statistics of the connection.
WRITE_ROWS = [
    (r"BM_RunOneTransaction", "одна транзакция, чтения в ней"),
    (r"BM_ComputeThenWrite", "чтения до транзакции записи (прежний вариант)"),
    (r"BM_RunEveryStatementCommitted", "каждая команда отдельно (прежний вариант)"),
]
WRITE_CASES = [
    ("big:0/own_kind:0", "поставляемая, новый вид (100 веществ)"),
    ("big:0/own_kind:1", "поставляемая, Нефтебаза (17 веществ)"),
    ("big:1/own_kind:0", "большая, новый вид (100 веществ)"),
    ("big:1/own_kind:1", "большая, свой вид (100 веществ)"),
]


def writes(runs, name, key):
    medians = [b for b in runs if b.get("aggregate_name") == "median" and re.match(name, b["name"])]
    values = [b[key] for b in medians if key in b]
    if not values:
        values = [b[key] for b in runs if b.get("run_type", "iteration") == "iteration" and re.match(name, b["name"])
                  and key in b]
    return f"{statistics.median(values):.0f}" if values else "—"


memory = {}
path = os.path.join(out, "memory.txt")
if os.path.exists(path):
    with open(path, encoding="utf-8") as f:
        for line in f:
            when, key, kb = line.split()
            memory[(when, key.rstrip(":"))] = int(kb) / 1024
for when, what, size in [("idle-delivered", "Память после запуска (VmRSS)", "поставляемая"),
                         ("idle-big", "Память после запуска (VmRSS)", "большая"),
                         ("calculated-big", "Память после расчета 100 веществ (VmRSS)", "большая"),
                         ("calculated-big", "Пик памяти за запуск и расчет (VmHWM)", "большая")]:
    key = "VmHWM" if "VmHWM" in what else "VmRSS"
    mb = memory.get((when, key))
    print(f"| {what} | {size} | {'—' if mb is None else f'{mb:.0f} МБ'} | 300 МБ |")

# The peak of the process while the reference window imports (the benchmark's own counter).
for name, what in [(r"BM_Import100000Concentrations", "Пик памяти при загрузке CSV в справочники"),
                   (r"BM_ImportXlsx100000Concentrations", "Пик памяти при загрузке XLSX в справочники")]:
    peaks = [b["peak_MB"] for b in load("reference-import") if re.match(name, b["name"]) and "peak_MB" in b]
    print(f"| {what} | 100 000 строк | {'—' if not peaks else f'{max(peaks):.0f} МБ'} | 200 МБ |")
print()
print("| синхронные записи страниц на расчет | база и вид | первый расчет | следующие | цель |")
print("|---|---|---|---|---|")
runs = load("run")
for name, what in WRITE_ROWS:
    for case, size in WRITE_CASES:
        pattern = f"{name}/{case}/"
        print(f"| {what} | {size} | {writes(runs, pattern, 'writes_first')} | "
              f"{writes(runs, pattern, 'writes_later')} | 40 |")
print()

# The batch executable: its own CPU time and peak memory (counters of the benchmark), the speed-up of
# four jobs and the memory of a million cases.
def counter(runs, name, key):
    medians = [b for b in runs if b.get("aggregate_name") == "median" and re.match(name, b["name"])]
    if medians:
        return medians[0].get(key)
    singles = [b[key] for b in runs if b.get("run_type", "iteration") == "iteration" and re.match(name, b["name"])
               and key in b]
    return statistics.median(singles) if singles else None


batch = load("batch") + load("batch-million")
print()
print("| drenolit-batch | время | ЦП (польз. + сист.) | пик памяти | цель |")
print("|---|---|---|---|---|")
for name, what, target in [(r"BM_BatchExecutable/1/1/", "1 расчет (запуск и завершение)", ""),
                           (r"BM_BatchExecutable/10000/1/", "10 000, 1 задание", "≤ 3 с"),
                           (r"BM_BatchExecutable/10000/2/", "10 000, --jobs 2", ""),
                           (r"BM_BatchExecutable/10000/4/", "10 000, --jobs 4", "≥ 3× быстрее 1 задания"),
                           (r"BM_BatchExecutable/1000000/1/", "1 000 000, 1 задание", "память ≤ 50 МБ")]:
    ms = median_ms(batch, name)
    user, system = counter(batch, name, "user_s"), counter(batch, name, "sys_s")
    rss = counter(batch, name, "peak_rss_MB")
    cpu = "—" if user is None else f"{user + system:.2f} с ({user:.2f} + {system:.2f})".replace(".", ",")
    print(f"| {what} | {shown(ms)} | {cpu} | {'—' if rss is None else f'{rss:.0f} МБ'} | {target} |")
one, four = median_ms(batch, r"BM_BatchExecutable/10000/1/"), median_ms(batch, r"BM_BatchExecutable/10000/4/")
if one and four:
    print(f"\nУскорение --jobs 4 против 1 задания: {one / four:.2f}×".replace(".", ","))
