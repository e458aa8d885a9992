#!/usr/bin/env python3
"""Starts the program and watches it run paced: the frame rate it samples itself once a second,
read from its memory without stopping it, and the CPU time it and the X server use."""
import argparse
import os
import signal
import statistics
import struct
import subprocess
import sys
import time

CLOCK_TICKS = os.sysconf("SC_CLK_TCK")


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    # utime and stime are fields 14 and 15 of the whole line, 12 and 13 after the command name.
    return (int(fields[11]) + int(fields[12])) / CLOCK_TICKS


def load_base(pid, program):
    """Where the executable's file offset 0 is mapped; 0 for a fixed-address executable."""
    with open(program, "rb") as elf:
        header = elf.read(18)
    if struct.unpack_from("<H", header, 16)[0] != 3:  # not ET_DYN
        return 0
    real = os.path.realpath(program)
    with open(f"/proc/{pid}/maps") as maps:
        for line in maps:
            parts = line.split()
            if len(parts) >= 6 and os.path.realpath(parts[5]) == real and int(parts[2], 16) == 0:
                return int(parts[0].split("-")[0], 16)
    raise RuntimeError("the program's mapping was not found")


class Memory:
    def __init__(self, pid):
        self.fd = os.open(f"/proc/{pid}/mem", os.O_RDONLY)

    def read(self, address, fmt):
        size = struct.calcsize(fmt)
        return struct.unpack(fmt, os.pread(self.fd, size, address))[0]

    def close(self):
        os.close(self.fd)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--workdir", required=True)
    parser.add_argument("--scene-holder", required=True, help="address of sceneHolder in the file")
    parser.add_argument("--layout", required=True, help="output of prism_bench --layout")
    parser.add_argument("--xvfb-pid", type=int, required=True)
    parser.add_argument("--seconds", type=float, default=20.0)
    parser.add_argument("--settle", type=float, default=10.0)
    args = parser.parse_args()

    offsets = {}
    for line in args.layout.splitlines():
        name, value = line.split()
        offsets[name] = int(value)

    with open(os.path.join(args.workdir, "program.log"), "wb") as log:
        launched = time.monotonic()
        program = subprocess.Popen([args.program], cwd=args.workdir, stdout=log, stderr=subprocess.STDOUT)
    memory = None
    try:
        # The scene exists once the entry has built the window and constructed it.
        scene = 0
        deadline = launched + 30.0
        while time.monotonic() < deadline and program.poll() is None:
            try:
                if memory is None:
                    base = load_base(program.pid, args.program)
                    memory = Memory(program.pid)
                holder = memory.read(base + int(args.scene_holder, 16), "<Q")
                scene = memory.read(holder, "<Q") if holder else 0
            except (OSError, RuntimeError):
                scene = 0
            if scene:
                break
            time.sleep(0.005)
        if not scene:
            print("paced run: the program did not build its scene", file=sys.stderr)
            return 1
        scene_ready = time.monotonic() - launched

        def field(name, fmt):
            return memory.read(scene + offsets[name], fmt)

        width, height = field("width", "<i"), field("height", "<i")
        built = time.monotonic()

        # Every sample from the scene's start; the measured window begins after the settling time,
        # when the sleep after each frame has found its level.
        settling = []
        samples = []
        sleeps = []
        wedges = set()
        last_sample = field("lastSampleTime", "<f")
        program_cpu = xvfb_cpu = None
        start = None
        while True:
            time.sleep(0.05)
            now = time.monotonic()
            if start is None and now - built >= args.settle:
                start = now
                program_cpu, xvfb_cpu = cpu_seconds(program.pid), cpu_seconds(args.xvfb_pid)
            if start is not None and now - start >= args.seconds:
                break
            wedges.add(field("currentWedgeIndex", "<i"))
            sample_time = field("lastSampleTime", "<f")
            if sample_time != last_sample:
                last_sample = sample_time
                (samples if start is not None else settling).append(
                    (field("fps", "<f"), field("sleepMs", "<i")))
        elapsed = time.monotonic() - start
        program_cpu = (cpu_seconds(program.pid) - program_cpu) / elapsed
        xvfb_cpu = (cpu_seconds(args.xvfb_pid) - xvfb_cpu) / elapsed
        if program.poll() is not None:
            print("paced run: the program ended during the run", file=sys.stderr)
            return 1
    finally:
        if memory is not None:
            memory.close()
        if program.poll() is None:
            program.send_signal(signal.SIGTERM)
            try:
                program.wait(timeout=5)
            except subprocess.TimeoutExpired:
                program.kill()
                program.wait()

    if not samples:
        print("paced run: the program took no frame-rate sample", file=sys.stderr)
        return 1
    with open("/proc/loadavg") as loadavg:
        load = " ".join(loadavg.read().split()[:4])
    rates = [fps for fps, _ in samples]
    median = statistics.median(rates)
    held = sum(1 for fps in rates if 29.0 <= fps <= 31.0)

    def listing(pairs):
        return " ".join(f"{fps:.1f}/{sleep}" for fps, sleep in pairs)

    print(f"Paced run: the program full screen at {width}x{height} on Xvfb for {elapsed:.0f} s, after "
          f"{args.settle:.0f} s to settle; wedge configurations seen: {', '.join(str(w + 1) for w in sorted(wedges))}")
    print(f"  scene built {scene_ready * 1000:.0f} ms after launch")
    print(f"  fps (the program's own once-a-second samples): median {median:.1f}, min {min(rates):.1f}, "
          f"max {max(rates):.1f}; {held} of {len(rates)} samples within 29-31")
    print("  samples while settling, fps/sleep ms: " + listing(settling))
    print("  samples measured,       fps/sleep ms: " + listing(samples))
    print(f"  CPU: program {program_cpu:.2f} s per second, Xvfb {xvfb_cpu:.2f} s per second; load avg {load}")
    verdict = "met" if 29.0 <= median <= 31.0 else "MISSED"
    print(f"  target 29-31 fps: median {median:.1f}  {verdict}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
