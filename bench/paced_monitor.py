#!/usr/bin/env python3
"""Starts the program and watches it run paced: the frame rate it samples itself once a second,
read from its memory without stopping it, and the CPU time it and the X server use. Each phase
chooses a wedge configuration with a real key press, lets the pacing settle, then measures."""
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


class Scene:
    """The program's scene, read in place through the shell's sceneHolder."""

    def __init__(self, memory, address, offsets):
        self.memory, self.address, self.offsets = memory, address, offsets

    def field(self, name, fmt):
        return self.memory.read(self.address + self.offsets[name], fmt)


def find_scene(program, path, scene_holder, offsets):
    deadline = time.monotonic() + 30.0
    memory = None
    while time.monotonic() < deadline and program.poll() is None:
        try:
            if memory is None:
                base = load_base(program.pid, path)
                memory = Memory(program.pid)
            holder = memory.read(base + scene_holder, "<Q")
            scene = memory.read(holder, "<Q") if holder else 0
            if scene:
                return Scene(memory, scene, offsets)
        except (OSError, RuntimeError):
            pass
        time.sleep(0.005)
    if memory is not None:
        memory.close()
    return None


def press(key):
    """A real key press through XTEST into the program's focused window."""
    window = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "^Prismhollow$"],
                            capture_output=True, text=True, timeout=20, check=True).stdout.split()[0]
    subprocess.run(["xdotool", "windowfocus", "--sync", window], timeout=20, check=True)
    subprocess.run(["xdotool", "key", key], timeout=20, check=True)


def run_phase(program, scene, xvfb_pid, key, settle, seconds):
    """Settles for `settle` seconds after the key press, then measures for `seconds`."""
    if key:
        press(key)
    began = time.monotonic()
    settling, samples, wedges = [], [], set()
    last_sample = scene.field("lastSampleTime", "<d")
    start = program_cpu = xvfb_cpu = None
    while True:
        time.sleep(0.05)
        now = time.monotonic()
        if start is None and now - began >= settle:
            start = now
            program_cpu, xvfb_cpu = cpu_seconds(program.pid), cpu_seconds(xvfb_pid)
        if start is not None and now - start >= seconds:
            break
        if program.poll() is not None:
            raise RuntimeError("the program ended during the run")
        if start is not None:
            wedges.add(scene.field("currentWedgeIndex", "<i"))
        sample_time = scene.field("lastSampleTime", "<d")
        if sample_time != last_sample:
            last_sample = sample_time
            pair = (scene.field("fps", "<f"), scene.field("sleepMs", "<i"))
            (samples if start is not None else settling).append(pair)
    elapsed = time.monotonic() - start
    return {
        "settling": settling,
        "samples": samples,
        "wedges": wedges,
        "elapsed": elapsed,
        "program_cpu": (cpu_seconds(program.pid) - program_cpu) / elapsed,
        "xvfb_cpu": (cpu_seconds(xvfb_pid) - xvfb_cpu) / elapsed,
    }


def report(phase, key, settle):
    samples = phase["samples"]
    if not samples:
        print("  no frame-rate sample was taken")
        return
    rates = [fps for fps, _ in samples]
    median = statistics.median(rates)
    held = sum(1 for fps in rates if 29.0 <= fps < 32.0)
    with open("/proc/loadavg") as loadavg:
        load = " ".join(loadavg.read().split()[:4])

    def listing(pairs):
        return " ".join(f"{fps:.1f}/{sleep}" for fps, sleep in pairs)

    chosen = f"key {key}" if key else "the configuration it chose itself"
    seen = ", ".join(str(w + 1) for w in sorted(phase["wedges"]))
    print(f"  {chosen}: configurations seen {seen}; {phase['elapsed']:.0f} s measured after {settle:.0f} s")
    print(f"    fps (the program's own once-a-second samples): median {median:.1f}, min {min(rates):.1f}, "
          f"max {max(rates):.1f}; {held} of {len(rates)} samples from 29.0 to below 32.0")
    print("    settling, fps/sleep ms: " + listing(phase["settling"]))
    print("    measured, fps/sleep ms: " + listing(samples))
    print(f"    CPU: program {phase['program_cpu']:.2f} s per second, Xvfb {phase['xvfb_cpu']:.2f} s per second; "
          f"load avg {load}")
    # The program truncates its sample to whole frames before it adjusts the delay, so its dead
    # band, "29 to 31", is 29.0 <= fps < 32.0 in the sampled values.
    met = 29.0 <= median < 32.0
    literal = "" if 29.0 <= median <= 31.0 else " (29-31 taken literally: no)"
    print(f"    target 29-31 fps as the program counts them (29.0 to below 32.0): median {median:.1f}  "
          f"{'met' if met else 'MISSED'}{literal}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--workdir", required=True)
    parser.add_argument("--scene-holder", required=True, help="address of sceneHolder in the file")
    parser.add_argument("--layout", required=True, help="output of prism_bench --layout")
    parser.add_argument("--xvfb-pid", type=int, required=True)
    parser.add_argument("--seconds", type=float, default=20.0)
    parser.add_argument("--settle", type=float, default=10.0)
    parser.add_argument("--keys", default="1,8", help="configuration keys, one phase each")
    args = parser.parse_args()

    offsets = {}
    for line in args.layout.splitlines():
        name, value = line.split()
        offsets[name] = int(value)

    with open(os.path.join(args.workdir, "program.log"), "wb") as log:
        launched = time.monotonic()
        program = subprocess.Popen([args.program], cwd=args.workdir, stdout=log, stderr=subprocess.STDOUT)
    scene = None
    try:
        scene = find_scene(program, args.program, int(args.scene_holder, 16), offsets)
        if scene is None:
            print("paced run: the program did not build its scene", file=sys.stderr)
            return 1
        built = time.monotonic() - launched
        width, height = scene.field("width", "<i"), scene.field("height", "<i")
        print(f"Paced run: the program full screen at {width}x{height} on Xvfb; scene built {built * 1000:.0f} ms "
              f"after launch")
        for key in [k for k in args.keys.split(",") if k] or [""]:
            phase = run_phase(program, scene, args.xvfb_pid, key, args.settle, args.seconds)
            report(phase, key, args.settle)
    except (RuntimeError, subprocess.SubprocessError) as problem:
        print(f"paced run: {problem}", file=sys.stderr)
        return 1
    finally:
        if scene is not None:
            scene.memory.close()
        if program.poll() is None:
            program.send_signal(signal.SIGTERM)
            try:
                program.wait(timeout=5)
            except subprocess.TimeoutExpired:
                program.kill()
                program.wait()
    return 0


if __name__ == "__main__":
    sys.exit(main())
