# A private X server for the window tests: a free display number in a range of the test's own
# (so tests running at once do not race for one), Xvfb on it, and the game's environment for it.
import os, subprocess, sys, time


def fail(msg):
    print("FAIL: " + msg)
    sys.exit(1)


def free_display(first, last):
    for n in range(first, last):
        if not os.path.exists("/tmp/.X11-unix/X%d" % n) and not os.path.exists("/tmp/.X%d-lock" % n):
            return ":%d" % n
    fail("no free X display")


def start(first, last, size):
    """Returns the display, the Xvfb process and an environment that puts the game on it."""
    display = free_display(first, last)
    xvfb = subprocess.Popen(["Xvfb", display, "-screen", "0", size, "-nolisten", "tcp"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    for _ in range(100):  # its socket shows when it is ready
        if os.path.exists("/tmp/.X11-unix/X" + display[1:]):
            break
        time.sleep(0.05)
    env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="dummy")
    env.pop("SDL_VIDEODRIVER", None)
    return display, xvfb, env


class DrivenGame:
    """The game in a window on the private display, read and driven through --driver."""

    def __init__(self, binary, env, args):
        self.env = env
        self.proc = subprocess.Popen([binary, "--driver"] + args, stdin=subprocess.PIPE,
                                     stdout=subprocess.PIPE, text=True, env=env)

    def cmd(self, line, must=True):
        import json
        self.proc.stdin.write(line + "\n")
        self.proc.stdin.flush()
        reply = self.proc.stdout.readline()
        if not reply:
            fail("the game ended at: " + line)
        r = json.loads(reply)
        if must and not r.get("ok"):
            fail(line + ": " + reply.strip())
        return r

    def xdo(self, *args):
        subprocess.run(["xdotool"] + [str(a) for a in args], env=self.env, check=True)

    def close(self):
        try:
            self.proc.stdin.close()
        except Exception:
            pass
        try:
            self.proc.wait(timeout=10)
        except Exception:
            self.proc.kill()
