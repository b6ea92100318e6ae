#!/usr/bin/env python3
"""The program headless for a given time under a random storm of the user's
commands: every menu command by its key, the Options and Active Shapes
dialogs opened and closed, the menu bar, Background Mode in and out (and its
pop-up menu), Memory Pig Mode on and off (by a second half run with /m),
host resizes and saves. Every few seconds the program's resident memory and
its frame rate (PMZELK_STATS) are sampled.

It fails on any growth of the resident memory after the first minute (the
median of the last third of the samples above that of the first third by
more than a small allowance for the allocator's noise), on a message box nobody
asked for (PM_LOG), on a run that ends with a signal, a sanitizer's report or
a status other than 0, and on a run that does not end when its script does.

    bench/soak/soak.py PROGRAM SECONDS [--seed N] [--allow-mib M] [--warmup S]

Each half of SECONDS is one run: the first plain, the second with Memory Pig
Mode (/m). Under AddressSanitizer the memory grows until its quarantine of
freed blocks is full (some minutes): give --warmup 300, or run it with
ASAN_OPTIONS=quarantine_size_mb=16.
"""
import argparse
import os
import random
import re
import subprocess
import sys
import tempfile
import time

KEYS = ["ctrl+h", "ctrl+r", "ctrl+c", "ctrl+w", "ctrl+p", "ctrl+a", "ctrl+f", "ctrl+v"]


def storm(rng, seconds, width, height, background):
    """A script whose waits add up to `seconds`, then quit."""
    lines = ["idle"]
    left = seconds * 1000
    paused = False
    while left > 0:
        pick = rng.random()
        if pick < 0.45:
            key = rng.choice(KEYS)
            if key == "ctrl+h":
                paused = not paused
            lines.append("key " + key)
        elif pick < 0.55:
            # A dialog opened, looked at and closed.
            lines += ["key " + rng.choice(["ctrl+o", "ctrl+s"]), "idle", "wait 50", "key esc"]
        elif pick < 0.62:
            lines += ["key f10", "idle", "key right", "key down", "idle", "key esc", "key esc"]
        elif pick < 0.72 and background:
            # Background Mode in, its pop-up menu, and out again.
            lines += ["key ctrl+b", "idle", "wait 200",
                      "hold shift", "click 2 3 3", "release shift", "idle", "key esc", "idle",
                      "hold shift", "dblclick 1 3 3", "release shift"]
        elif pick < 0.82:
            lines.append("hostsize %d %d" % (rng.randint(320, width), rng.randint(240, height)))
        else:
            lines.append("key ctrl+w")
        lines.append("idle")
        ms = rng.randint(20, 400)
        lines.append("wait %d" % ms)
        left -= ms
    if paused:
        lines.append("key ctrl+h")
    lines += ["idle", "quit"]
    return "\n".join(lines) + "\n"


def rss_kib(pid):
    try:
        with open("/proc/%d/status" % pid) as f:
            for line in f:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
    except OSError:
        return None
    return None


def environment(work, name, script, width, height):
    env = dict(os.environ)
    for var in ("DISPLAY", "WAYLAND_DISPLAY"):
        env.pop(var, None)
    env.update({
        "PM_HOST": "headless", "PM_SCREEN": "%dx%d" % (width, height),
        "PM_PROFILE": os.path.join(work, name + ".profile"),
        "PM_RUNTIME_DIR": os.path.join(work, name + ".run"),
        "PM_LOG": os.path.join(work, name + ".log"), "PM_SCRIPT": script,
        "PMZELK_STATS": "1",
    })
    return env


def has_background(program, work):
    """Whether this build has Background Mode: without it Ctrl+B says so in a
    box, and the storm leaves Background Mode out."""
    script = os.path.join(work, "probe.script")
    with open(script, "w") as f:
        f.write("idle\nkey ctrl+b\nidle\nwait 500\nquit\n")
    env = environment(work, "probe", script, 640, 480)
    subprocess.run([program], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                   timeout=300)
    log = os.path.join(work, "probe.log")
    with open(log, errors="replace") if os.path.exists(log) else open(os.devnull) as f:
        return "Unable to Enter Background Mode" not in f.read()


def run(program, seconds, seed, args, allow_kib, warmup, work, name, background):
    rng = random.Random(seed)
    width, height = 1024, 768
    script = os.path.join(work, name + ".script")
    with open(script, "w") as f:
        f.write(storm(rng, seconds, width, height, background))
    env = environment(work, name, script, width, height)
    err_path = os.path.join(work, name + ".err")
    with open(err_path, "w") as err:
        p = subprocess.Popen([program] + args, env=env, stdout=subprocess.DEVNULL, stderr=err)
    start = time.monotonic()
    samples = []  # (seconds, rss KiB)
    limit = seconds * 3 + 120  # idles and dialogs take time beyond the waits
    status = None
    while status is None:
        time.sleep(1)
        status = p.poll()
        t = time.monotonic() - start
        if status is None:
            r = rss_kib(p.pid)
            if r is not None and int(t) % 5 == 0:
                samples.append((t, r))
            if t > limit:
                p.kill()
                p.wait()
                status = "hung"
    with open(err_path, errors="replace") as f:
        err_text = f.read()
    rates = [float(m) for m in re.findall(r"^pmzelk: ([0-9.]+) frames/s", err_text, re.M)]
    failures = []
    if status != 0:
        failures.append("the run ended with %s" % (
            "no end" if status == "hung" else
            "signal %d" % -status if status < 0 else "status %d" % status))
    if re.search(r"Sanitizer|runtime error", err_text):
        failures.append("a sanitizer spoke (see %s)" % err_path)
    log = os.path.join(work, name + ".log")
    if os.path.exists(log) and os.path.getsize(log):
        with open(log, errors="replace") as f:
            failures.append("a message box nobody asked for: " + f.readline().strip())
    # Growth is a trend, not a peak: the allocators (and a sanitizer's
    # quarantine) swing by some MiB from sample to sample. The median of the
    # last third of the samples after the warm-up against that of the first.
    after = [r for t, r in samples if t >= warmup]
    growth = None
    if len(after) >= 6:
        third = len(after) // 3
        first = sorted(after[:third])[third // 2]
        last = sorted(after[-third:])[third // 2]
        growth = last - first
        if growth > allow_kib:
            failures.append("resident memory grew by %d KiB after the warm-up (median %d KiB "
                            "at its start, %d KiB at the end)" % (growth, first, last))
    print("%s: %.0f s, status %s, %d samples, RSS %s KiB after the warm-up of %d s, %s KiB at "
          "the end, growth after it %s KiB (medians of the first and last thirds); frames/s min %.1f mean %.1f (%d lines)" % (
              name, time.monotonic() - start, status, len(samples), 
              after[0] if after else "-", warmup, samples[-1][1] if samples else "-",
              growth if growth is not None else "-",
              min(rates) if rates else 0, sum(rates) / len(rates) if rates else 0, len(rates)))
    for t, r in samples[:: max(1, len(samples) // 12)]:
        print("  %6.0f s  %8d KiB" % (t, r))
    for f in failures:
        print("  FAIL: " + f)
    return not failures


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("program")
    ap.add_argument("seconds", type=int)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--allow-mib", type=float, default=8.0,
                    help="growth of RSS after the warm-up taken as noise")
    ap.add_argument("--warmup", type=int, default=60,
                    help="seconds before memory is watched (AddressSanitizer fills its "
                         "quarantine of freed blocks, 256 MiB, over the first minutes)")
    a = ap.parse_args()
    with tempfile.TemporaryDirectory() as work:
        background = has_background(a.program, work)
        if not background:
            print("this build has no Background Mode: the storm leaves it out")
        half = max(1, a.seconds // 2)
        allow = a.allow_mib * 1024
        ok = run(a.program, half, a.seed, [], allow, a.warmup, work, "plain", background)
        ok = run(a.program, half, a.seed + 1, ["/m"], allow, a.warmup, work, "mempig",
                 background) and ok
    print("soak passed" if ok else "soak FAILED")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
