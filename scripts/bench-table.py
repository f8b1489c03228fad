#!/usr/bin/env python3
"""Runs every benchmark of a build once, each program with repeated and
interleaved runs, and prints the README's tables: each benchmark beside its
peer, the median of each side, the ratio of the medians and its spread; the
converter's in a table of its own.

    scripts/bench-table.py [--build build/plain] [--repetitions 10] [--min-time 0.1]
                           [--programs blowfish_bench timer_bench ...]

The spread is the 10th to 90th percentile of the ratios of the runs taken in
turn (run i of one side against run i of the other). The machine may be
shared: on a busy one, medians of interleaved runs are what holds.
"""
import argparse
import json
import os
import statistics
import subprocess
import sys

# (program, ours, peer) in the order of the table; a fourth field names a
# counter to compare instead of the real time, or a pair of counters (ours,
# the peer's) of one benchmark that runs both in turn.
PAIRS = [
    ("result_bench", "BM_Result", "BM_PlainStruct"),
    ("result_bench", "BM_ResultCombine", "BM_PlainStruct"),
    ("mutex_bench", "MutexWaitRelease", "PthreadMutex/RobustRecursive"),
    ("mutex_bench", "MutexTestOnceRelease", "PthreadMutex/RobustRecursive"),
    ("mutex_bench", "MutexTimedWaitRelease", "PthreadMutex/RobustRecursive"),
    ("mutex_bench", "MutexLockScope", "PthreadMutex/RobustRecursive"),
    ("mutex_bench", "NamedMutexWaitRelease", "PthreadMutex/RobustRecursive"),
    ("mutex_bench", "MutexWaitRelease", "StdRecursiveMutex"),
    ("c_interface_bench", "CMutexWaitRelease", "CppMutexWaitRelease"),
    ("c_interface_bench", "CEventSetWait", "CppEventSetWait"),
    ("c_interface_bench", "CResultName", "CppResultName"),
    ("sinkdispatch_bench", "SinkTableOneSink", "MutexListOneSink"),
] + [
    ("logsink_bench", f"BM_RegistryLogResult/{sinks}/real_time/threads:{threads}",
     f"BM_PeerLogResult/{sinks}/real_time/threads:{threads}")
    for sinks in (0, 1, 4) for threads in (1, 2, 4)
] + [
    ("logger_bench", "LoggerLog", "Log4cxxLog"),
    ("logger_bench", "LoggerLogLongMessage", "Log4cxxLogLongMessage"),
    ("logger_bench", "LoggerLogBelowLevel", "Log4cxxIsEnabledForBelowLevel"),
    ("logger_bench", "LoggerLogInert", "Log4cxxDisabledLevel"),
    ("logger_bench", "LoggerConstructTemporary", "Log4cxxGetLogger"),
] + [
    ("file_copy_bench", "CopyFile2/real_time", "FilesystemCopyFile/real_time"),
    ("file_copy_bench", "CopyFile2/real_time", "StreamBufferCopy/real_time"),
] + [
    ("md5_bench", f"Md5Digest/{size}", f"OpenSslEvpMd5Digest/{size}") for size in (64, 1024, 65536)
] + [
    ("md5_bench", "Md5SmallUpdates", "OpenSslEvpMd5SmallUpdates"),
] + [
    ("blowfish_bench", f"Blowfish{direction}crypt/{size}", f"OpenSslBfEcb{direction}crypt/{size}")
    for direction in ("En", "De") for size in (8, 4096, 65536)
] + [
    ("blowfish_bench", "BlowfishDecrypt/4096", "BlowfishEncrypt/4096"),
    ("blowfish_bench", "BlowfishSetPasswd", "OpenSslBfSetKey"),
    ("lfsr_bench", "LfsrGenerate/4096", "Memset/4096"),
    ("lfsr_bench", "LfsrGenerate/1048576", "Memset/1048576"),
    ("lfsr_bench", "LfsrValidate/4096", "Memcmp/4096"),
    ("lfsr_bench", "LfsrValidate/1048576", "Memcmp/1048576"),
    ("event_bench", "EventPingPong/real_time", "ConditionVariablePingPong/real_time"),
    ("event_bench", "SemaphoreWaitRelease", "PosixSemaphoreWaitPost"),
    ("event_bench", "SemaphoreTimedWaitRelease", "PosixSemaphoreWaitPost"),
    ("thread_bench", "StartThreadUntilRunning/real_time", "StdThreadUntilRunning/real_time"),
    ("thread_bench", "StartThreadInTurnWithStdThread/manual_time",
     "StartThreadInTurnWithStdThread/manual_time", ("StartThread_p50_us", "std_thread_p50_us")),
] + [
    ("timer_bench", f"{ours}/real_time", f"{peer}/real_time", counter)
    for ours, peer in (("TimerLateness", "PosixTimerLateness"),
                       ("PeriodicTimerLateness/iterations:1", "PeriodicPosixTimerLateness/iterations:1"),
                       ("PeriodicTimerLateness/iterations:1", "PeriodicTimerfdLateness/iterations:1"))
    for counter in ("p50_us", "p99_us", "max_us")
]


# The converter's table: one row per direction, kind of text and length,
# the library's converter and its public String path beside iconv and
# std::wstring_convert; then each of the converter's paths beside iconv.
DIRECTIONS = (("Utf8ToWide", "UTF-8 → wide"), ("WideToUtf8", "wide → UTF-8"))
KINDS = ("ASCII", "European", "CJK")
CONVERTER_COLUMNS = ("Ours", "String", "Iconv", "WstringConvert")
PATHS = ("scalar", "SSE2", "AVX2")


def run(program, repetitions, min_time):
    """Every run of every benchmark of one program: name -> list of values."""
    out = subprocess.run(
        [program, f"--benchmark_repetitions={repetitions}",
         "--benchmark_enable_random_interleaving=true", f"--benchmark_min_time={min_time}",
         "--benchmark_format=json"],
        capture_output=True, text=True, check=False).stdout
    runs = {}
    for bench in json.loads(out)["benchmarks"]:
        if bench.get("run_type") == "iteration":
            runs.setdefault(bench["run_name"], []).append(bench)
    return runs


def percentile(values, fraction):
    ordered = sorted(values)
    return ordered[int(fraction * (len(ordered) - 1))]


def shown(value, unit):
    if unit == "us":
        return f"{value:.0f} µs" if value >= 10 else f"{value:.1f} µs"
    for limit, scale, name in ((1e6, 1e6, "ms"), (1e4, 1e3, "µs")):
        if value >= limit:
            return f"{value / scale:.1f} {name}"
    return f"{value:.0f} ns" if value >= 100 else f"{value:.1f} ns"


def nanoseconds(bench):
    # Google Benchmark reports each run in its own unit.
    return bench["real_time"] * {"ns": 1, "us": 1e3, "ms": 1e6, "s": 1e9}[bench["time_unit"]]


def median_of(runs, name):
    return statistics.median(nanoseconds(bench) for bench in runs[name]) if name in runs else None


def ratio_cell(runs, ours, peer):
    if ours not in runs or peer not in runs:
        return "missing"
    ratios = [nanoseconds(a) / nanoseconds(b) for a, b in zip(runs[ours], runs[peer])]
    return (f"{median_of(runs, ours) / median_of(runs, peer):.2f} "
            f"({percentile(ratios, 0.1):.2f}–{percentile(ratios, 0.9):.2f})")


def converter_table(runs):
    print()
    print("| conversion | ours | String | iconv | wstring_convert | ours / iconv | "
          "String / iconv | ours / wstring_convert |")
    print("|---|---|---|---|---|---|---|---|")
    for prefix, direction in DIRECTIONS:
        for kind, text in enumerate(KINDS):
            for units in (16, 256, 16384):
                name = {column: f"{prefix}{column}/kind:{kind}/units:{units}"
                        for column in CONVERTER_COLUMNS}
                times = [median_of(runs, name[column]) for column in CONVERTER_COLUMNS]
                cells = [shown(time, "ns") if time is not None else "missing" for time in times]
                print(f"| {direction}, {text}, {units} units | " + " | ".join(cells) + " | " +
                      ratio_cell(runs, name["Ours"], name["Iconv"]) + " | " +
                      ratio_cell(runs, name["String"], name["Iconv"]) + " | " +
                      ratio_cell(runs, name["Ours"], name["WstringConvert"]) + " |")
    print()
    print("| 16,384 units | " + " | ".join(PATHS) + " | iconv | " +
          " | ".join(f"{path} / iconv" for path in PATHS) + " |")
    print("|---|" + "---|" * (2 * len(PATHS) + 1))
    for prefix, direction in DIRECTIONS:
        for kind, text in enumerate(KINDS):
            paths = [f"{prefix}OnPath/kind:{kind}/units:16384/path:{path}"
                     for path in range(len(PATHS))]
            iconv = f"{prefix}Iconv/kind:{kind}/units:16384"
            cells = [shown(median_of(runs, name), "ns") if name in runs else "missing"
                     for name in paths + [iconv]]
            print(f"| {direction}, {text} | " + " | ".join(cells) + " | " +
                  " | ".join(ratio_cell(runs, name, iconv) for name in paths) + " |")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--build", default="build/plain")
    parser.add_argument("--repetitions", type=int, default=10)
    parser.add_argument("--min-time", default="0.1")
    parser.add_argument("--programs", nargs="+", metavar="PROGRAM",
                        help="only these programs and their rows (default: all)")
    args = parser.parse_args()
    every = list(dict.fromkeys([pair[0] for pair in PAIRS] + ["string_bench"]))
    chosen = args.programs or every
    unknown = [program for program in chosen if program not in every]
    if unknown:
        sys.exit(f"not a benchmark of the table: {' '.join(unknown)}")
    results = {}
    for program in chosen:
        path = os.path.join(args.build, "bench", program)
        if not os.access(path, os.X_OK):
            sys.exit(f"{path}: not built")
        print(f"running {program}", file=sys.stderr)
        results[program] = run(path, args.repetitions, args.min_time)
    print("| benchmark | peer | ours | peer's | ratio | spread |")
    print("|---|---|---|---|---|---|")
    for program, ours, peer, *counter in PAIRS:
        if program not in results:
            continue
        runs = results[program]
        if ours not in runs or peer not in runs:
            print(f"| `{ours}` | `{peer}` | missing | | | |")
            continue
        fields = counter[0] if counter else None
        if isinstance(fields, str):
            fields = (fields, fields)
        if fields:
            mine = [bench[fields[0]] for bench in runs[ours]]
            theirs = [bench[fields[1]] for bench in runs[peer]]
        else:
            mine = [nanoseconds(bench) for bench in runs[ours]]
            theirs = [nanoseconds(bench) for bench in runs[peer]]
        ratios = [a / b for a, b in zip(mine, theirs) if b > 0]
        unit = "us" if counter else "ns"
        name = f"`{ours}`" + (f" {fields[0]}" if fields else "")
        other = f"`{peer}`" + (f" {fields[1]}" if fields and fields[1] != fields[0] else "")
        print(f"| {name} | {other} | {shown(statistics.median(mine), unit)} | "
              f"{shown(statistics.median(theirs), unit)} | "
              f"{statistics.median(mine) / statistics.median(theirs):.2f} | "
              f"{percentile(ratios, 0.1):.2f}–{percentile(ratios, 0.9):.2f} |")
    if "string_bench" in results:
        converter_table(results["string_bench"])


if __name__ == "__main__":
    main()
