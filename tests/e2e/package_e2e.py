#!/usr/bin/env python3
# Builds the Debian package from a configured build tree (CPack), unpacks it into a temporary
# root as dpkg would install it, and plays from there: the installed binary finds its content,
# checks it, prints its version and plays Campaign level 1 headless. The package's metadata must
# pass desktop-file-validate, appstreamcli and lintian (no errors; warnings are printed).
#   tests/e2e/package_e2e.py BUILD_DIR VERSION
import glob, json, os, platform, shutil, subprocess, sys, tempfile

BUILD, VERSION = sys.argv[1], sys.argv[2]
APP_ID = "com.primevalsafari.Primeval"


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def run(args, **kw):
    return subprocess.run(args, capture_output=True, text=True, **kw)


def deb_arch():
    r = run(["dpkg", "--print-architecture"])
    return r.stdout.strip() if r.returncode == 0 else platform.machine()


work = tempfile.mkdtemp(prefix="primeval-package-")
try:
    made = run(["cpack", "-G", "DEB", "--config", os.path.join(BUILD, "CPackConfig.cmake"), "-B", work])
    if made.returncode != 0:
        fail("cpack failed:\n" + made.stdout + made.stderr)
    deb = os.path.join(work, "primeval_%s_%s.deb" % (VERSION, deb_arch()))
    if not os.path.isfile(deb):
        fail("no %s; cpack made %s" % (deb, glob.glob(os.path.join(work, "*.deb"))))

    # Runtime dependencies come from the binary's shared libraries.
    depends = run(["dpkg-deb", "-f", deb, "Depends"]).stdout
    for lib in ("libsdl2", "libbullet", "libsqlite3", "libepoxy", "libc6", "fonts-wqy-microhei"):
        if lib not in depends:
            fail("Depends misses %s: %s" % (lib, depends))

    root = os.path.join(work, "root")
    if run(["dpkg-deb", "-x", deb, root]).returncode != 0:
        fail("dpkg-deb -x failed")
    usr = os.path.join(root, "usr")
    wanted = ["games/primeval", "share/primeval/content/levels", "share/applications/primeval.desktop",
              "share/metainfo/%s.metainfo.xml" % APP_ID, "share/man/man6/primeval.6.gz",
              "share/doc/primeval/copyright", "share/doc/primeval/changelog.gz",
              "share/icons/hicolor/scalable/apps/primeval.svg"]
    wanted += ["share/icons/hicolor/%dx%d/apps/primeval.png" % (s, s) for s in (16, 24, 32, 48, 64, 128, 256)]
    for path in wanted:
        if not os.path.exists(os.path.join(usr, path)):
            fail("the package has no /usr/" + path)

    # The installed binary, started elsewhere with nothing pointing it at its content.
    game = os.path.join(usr, "games", "primeval")
    env = {k: v for k, v in os.environ.items() if k != "PRIMEVAL_CONTENT"}
    elsewhere = os.path.join(work, "elsewhere")
    os.makedirs(elsewhere)
    checked = run([game, "--check-content"], cwd=elsewhere, env=env)
    if checked.returncode != 0 or "content OK" not in checked.stdout:
        fail("--check-content from the package: " + checked.stdout + checked.stderr)
    version = run([game, "--version"], cwd=elsewhere, env=env).stdout
    if not version.startswith("primeval %s (content " % VERSION):
        fail("--version printed: " + version)
    commands = ("pref set CampaignMode int 1\npref set LevelCampaign int 1\npref set OnBoarded int 1\n"
                "load jungle day\nwait 1.2\nclick #btnStart\nstep 30\nstate\nquit\n")
    played = run([game, "--headless", "--driver", "--seed", "7", "--data", os.path.join(work, "data")],
                 input=commands, cwd=elsewhere, env=env)
    replies = [json.loads(line) for line in played.stdout.splitlines() if line.strip()]
    if played.returncode != 0 or len(replies) != 9 or not all(r.get("ok") for r in replies):
        fail("the installed game did not play level 1:\n" + played.stdout + played.stderr[-2000:])
    state = replies[7]
    if state.get("scene") != "jungle day" or not state.get("creatures"):
        fail("level 1 from the package: " + json.dumps(state))

    checks = [["desktop-file-validate", os.path.join(usr, "share/applications/primeval.desktop")],
              ["appstreamcli", "validate", "--no-net", os.path.join(usr, "share/metainfo/%s.metainfo.xml" % APP_ID)]]
    for check in checks:
        if shutil.which(check[0]) is None:
            print("skipped %s: not installed (scripts/setup installs it)" % check[0])
            continue
        r = run(check)
        if r.returncode != 0:
            fail(" ".join(check[:2]) + ":\n" + r.stdout + r.stderr)
    if shutil.which("lintian") is None:
        print("skipped lintian: not installed (scripts/setup installs it)")
    else:
        r = run(["lintian", "--no-tag-display-limit", deb])
        tags = r.stdout.splitlines()
        errors = [t for t in tags if t.startswith("E:")]
        for t in tags:
            print("lintian: " + t)
        if errors:
            fail("lintian found errors:\n" + "\n".join(errors))
    print("package OK: %s" % os.path.basename(deb))
finally:
    shutil.rmtree(work, ignore_errors=True)
