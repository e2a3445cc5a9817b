#!/usr/bin/env python3
"""Route finder for a stage played left to right: extends the stage's key plan run by run
until the stage ends. Every run plays the plan so far headless with qvplay from the stage's
first play frame; at the first problem (a miss, a hit, a wall the hero stands at, a message)
it tries jumps, waits and shots a little before the spot and keeps the first that gets the
hero further without losing HP.

  finder.py STAGE OUT [START_PLAN] [--seed N]

STAGE is the stage file inside the game folder (data/stg4/Cave.stg4_000); OUT receives the
plan (input-script lines counted from the first play frame) after every step. Environment:
BUILD (default: build/ of this checkout; the built game is copied once to a temporary folder),
JOBS (runs at once, default 5). A stage whose characters draw random numbers plays the same
only with the seed the whole run gives it: the frame clock at the stage's start,
(frame - 1) * 1000 / 60 with QUORVEX_FRAME_CLOCK=fast, where frame is the trace's first frame
of the stage's set-up (its "rng" shows the seed)."""
import atexit, json, os, shutil, subprocess, sys, tempfile
from concurrent.futures import ThreadPoolExecutor

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), '..', '..'))
BUILD = os.path.abspath(os.environ.get('BUILD', os.path.join(ROOT, 'build')))
QVPLAY = os.path.join(BUILD, 'tools', 'qvplay')
GAME = tempfile.mkdtemp(prefix='route-game-')
shutil.rmtree(GAME)
shutil.copytree(os.path.join(BUILD, 'game'), GAME)
atexit.register(shutil.rmtree, GAME, True)
JOBS = int(os.environ.get('JOBS', '5'))
TAIL = 600
POOL = ThreadPoolExecutor(max_workers=JOBS)
HURT = True
STUCK = True
QVPLAY_ARGS = []
runs = 0


def walk(n, fire=True):
    out = []
    while n > 0:
        k = min(3, n); out.append((k, 'Right+X' if fire else 'Right')); n -= k
        if n > 0:
            k = min(3, n); out.append((k, 'Right')); n -= k
    return out


def text(plan): return ''.join('%d %s\n' % (n, k) for n, k in plan)
def total(plan): return sum(a for a, _ in plan)


def cut(plan, k):
    out, n = [], 0
    for a, keys in plan:
        if n >= k: break
        take = min(a, k - n); out.append((take, keys)); n += take
    return out


def run(stage, plan):
    """Play frames of the first attempt, from its first play frame."""
    global runs
    runs += 1
    fd, inp = tempfile.mkstemp(suffix='.txt'); os.close(fd)
    tr = inp + '.jsonl'
    open(inp, 'w').write('wait scene 4 state 2 max 600\n' + text(plan))
    n = total(plan) + 300
    subprocess.run([QVPLAY, '--frames', str(n), '--no-pix', '--input', inp, '--trace', tr] + QVPLAY_ARGS + [stage],
                   cwd=GAME, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    frames = []
    started = False
    for line in open(tr):
        f = json.loads(line)
        if 'frame' not in f: continue
        if f['state'] == 2 and f.get('playFrames', 0) >= 1: started = True
        if started:
            frames.append(f)
            if f['state'] != 2 and f['state'] != 3: break
    os.remove(inp); os.remove(tr)
    return frames


def analyse(frames, skip=0):
    """(kind, index): the first problem at or after index skip."""
    still = 0
    for i in range(len(frames)):
        f = frames[i]
        if f['state'] == 4: return ('end', i)
        if i < skip: continue
        if 8 in (f.get('sounds') or []) or any(l.startswith('Dead') for l in f.get('log') or []) \
                or f['state'] in (5, 6):
            return ('dead', i)
        if f.get('modal', 0) > 0: return ('modal', i)
        if HURT and i > 0 and f.get('hero') and frames[i - 1].get('hero') and \
                f['hero']['hp'] < frames[i - 1]['hero']['hp']:
            return ('hurt', i)
        h, p = f.get('hero'), frames[i - 1].get('hero') if i else None
        if h and p and abs(h['x'] - p['x']) < 0.5 and f['state'] == 2: still += 1
        else: still = 0
        if STUCK and still >= 12: return ('stuck', i - 12)
    return ('open', len(frames) - 1)


def hx(frames, i):
    h = frames[min(i, len(frames) - 1)].get('hero'); return h['x'] if h else 0


def last_ground(frames, i):
    for j in range(i, -1, -1):
        h = frames[j].get('hero')
        if h and h['air'] == 0 and not h.get('dying'): return j
    return 0


def candidates(plan, spot, checked, enemy):
    out = []
    base = plan + walk(TAIL)
    backs = (0, 3, 6, 9, 12, 15, 18, 22, 26, 30, 36, 42, 50, 60, 72, 90)
    for back in backs:
        k = spot - back
        if k < max(0, checked - 30): continue
        b = cut(base, k)
        for hold in (24, 16, 10, 6):
            out.append(b + [(hold, 'Right+Z')])
        out.append(b + [(20, 'Z'), (10, 'Right+Z')])
        out.append(b + [(24, 'Right+Z'), (20, '-')])
        if enemy and back in (0, 12, 30, 60):
            out.append(b + [(2, 'X'), (24, '-')] * 3)
            out.append(b + [(40, '-')])
            out.append(b + [(90, '-')])
    return out


def evaluate(stage, trial, checked, goal):
    fr = run(stage, trial + walk(240))
    kind, i = analyse(fr, checked)
    return (kind == 'end' or hx(fr, i) > goal), kind, hx(fr, i)


def plan_stage(stage, out, plan=None, maxruns=3000):
    plan = plan or []
    checked = 0
    while runs < maxruns:
        frames = run(stage, plan + walk(TAIL))
        kind, i = analyse(frames, checked)
        print('run', runs, 'plan', total(plan), kind, 'at', i, 'x', hx(frames, i), flush=True)
        if kind == 'end':
            plan = cut(plan + walk(TAIL), i + 1)
            open(out, 'w').write(text(plan)); return plan
        if kind == 'open':
            plan = plan + walk(TAIL - 60); checked = total(plan) - 60; continue
        if kind == 'modal':
            plan = cut(plan + walk(TAIL), i) + [(2, 'Z'), (4, '-')]; checked = total(plan)
            open(out, 'w').write(text(plan)); continue
        base = hx(frames, i)
        g = last_ground(frames, i)
        spot = g if kind == 'dead' else i
        fell = kind == 'dead' and frames[i]['hero']['y'] > frames[g]['hero']['y'] + 20
        cands = candidates(plan, spot, checked, kind in ('dead', 'hurt') and not fell)
        found = None
        for b in range(0, len(cands), JOBS):
            part = cands[b:b + JOBS]
            res = list(POOL.map(lambda t: evaluate(stage, t, checked, base + 48), part))
            for j, (ok, k2, x) in enumerate(res):
                if ok: found = part[j]; break
            if found: break
        if not found and kind == 'hurt':
            print('  taking the hit at', i, flush=True)
            checked = i + 1; continue
        if not found:
            print('no fix at x', base, 'kind', kind); open(out, 'w').write(text(plan)); return None
        plan = found
        checked = total(plan)
        open(out, 'w').write(text(plan))
        print('  fix: plan', total(plan), flush=True)


def read_plan(path):
    return [(int(l.split()[0]), l.split()[1]) for l in open(path) if l.strip()]


def take_seed(argv):
    """Removes "--seed N" from argv and has every run use it."""
    global QVPLAY_ARGS
    if '--seed' in argv:
        i = argv.index('--seed')
        QVPLAY_ARGS = ['--seed', argv[i + 1]]
        del argv[i:i + 2]


if __name__ == '__main__':
    args = sys.argv[1:]
    take_seed(args)
    start = read_plan(args[2]) if len(args) > 2 else None
    r = plan_stage(args[0], args[1], start)
    print('DONE' if r else 'FAILED', 'runs', runs)
