#!/usr/bin/env bash
# Plays one online fight between two skyclash-netcheck games (or, with --game, two headless games
# of skyclash itself, each scripted for its own fighter) in two network namespaces joined by a
# wire that delays (vde_switch + wirefilter) and loses (nftables) datagrams, and checks that both
# sides end on the same state and winner, equal to the offline replay of their recording.
#   scripts/netplay-netns.sh NETCHECK [DELAY_MS JITTER_MS LOSS_PCT]
#   scripts/netplay-netns.sh --game SKYCLASH [DELAY_MS JITTER_MS LOSS_PCT]
# DELAY_MS is added to each direction of the wire (75 makes a 150 ms round trip); LOSS_PCT drops
# that share of each side's outgoing UDP. Needs root, ip, nft, vde_switch and wirefilter; exits 77
# (skipped) without them. Everything it makes is removed on exit.
set -euo pipefail
game=
if [ "${1:-}" = --game ]; then
  game=$(readlink -f "$2")
  shift
fi
netcheck=$(readlink -f "$1")
delay=${2:-75} jitter=${3:-10} loss=${4:-2}
skip() { echo "netns netplay: skipped ($1)"; exit 77; }
[ "$(id -u)" = 0 ] || skip "needs root"
for t in ip nft vde_switch wirefilter; do command -v $t >/dev/null || skip "$t is missing: scripts/deps.sh --test"; done

id=$$
A=skyclash-a$id B=skyclash-b$id W=skyclash-w$id
work=$(mktemp -d /tmp/skyclash-netns.XXXXXX)
cleanup() {
  [ -f "$work/wf.pgid" ] && kill -- -"$(cat "$work/wf.pgid")" 2>/dev/null || true
  [ -f "$work/vde.pid" ] && kill "$(cat "$work/vde.pid")" 2>/dev/null || true
  [ -n "${host_pid:-}" ] && kill "$host_pid" 2>/dev/null || true
  for ns in $A $B $W; do ip netns del "$ns" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
ip netns add $A 2>/dev/null || skip "cannot make network namespaces"
ip netns add $B
ip netns add $W

# The wire lives in its own namespace: A's link -> bridge -> tap ta -> vde hub -> wirefilter ->
# tap tb -> bridge -> B's link.
ip -n $W tuntap add dev ta mode tap
ip -n $W tuntap add dev tb mode tap
ip -n $W link add bra type bridge
ip -n $W link add brb type bridge
ip link add va netns $A type veth peer name wa netns $W
ip link add vb netns $B type veth peer name wb netns $W
ip -n $W link set ta master bra
ip -n $W link set wa master bra
ip -n $W link set tb master brb
ip -n $W link set wb master brb
for dev in ta tb bra brb wa wb lo; do ip -n $W link set $dev up; done
ip -n $A addr add 10.201.0.1/24 dev va
ip -n $B addr add 10.201.0.2/24 dev vb
for ns in $A $B; do ip -n $ns link set lo up; done
ip -n $A link set va up
ip -n $B link set vb up

ip netns exec $W vde_switch --daemon --hub --tap ta --sock "$work/vde" --pidfile "$work/vde.pid" </dev/null >"$work/vde.log" 2>&1
for _ in $(seq 50); do [ -S "$work/vde/ctl" ] && break; sleep 0.1; done
setsid sh -c "echo \$\$ > '$work/wf.pgid'; exec ip netns exec $W sh -c 'sleep 3600 | wirefilter -v $work/vde:tap://tb -d ${delay}+${jitter}'" \
  </dev/null >"$work/wf.log" 2>&1 &
for _ in $(seq 50); do [ -f "$work/wf.pgid" ] && break; sleep 0.1; done

per_mille=$(awk "BEGIN { printf \"%d\", $loss * 10 }")
for ns in $A $B; do
  ip netns exec $ns nft -f - <<NFT
table inet skyclash_loss {
  chain out {
    type filter hook output priority 0; policy accept;
    meta l4proto udp numgen random mod 1000 < $per_mille drop
  }
}
NFT
done

if [ -n "$game" ]; then
  fixtures=$(dirname "$(readlink -f "$0")")/../tests/fixtures/netplay
  for side in host guest replay; do
    mkdir -p "$work/$side"
    echo '{"GuidedFightDone": 1, "AdsConsent": 0}' >"$work/$side/prefs.json"
  done
  run_side() { # side, then the side's own options
    local side=$1
    shift
    "$game" --headless --home "$work/$side" --frames 6000 --script "$fixtures/$side.script.jsonl" \
      --events "$work/$side/events.jsonl" --dump "$work/$side/dump.json" --record "$work/$side/fight.rec" "$@"
  }
  ip netns exec $B bash -c "$(declare -f run_side); game='$game' work='$work' fixtures='$fixtures' \
    run_side host --host 7000 --battle player=0,map=1" >"$work/host.out" 2>&1 &
  host_pid=$!
  sleep 1
  status=0
  ip netns exec $A bash -c "$(declare -f run_side); game='$game' work='$work' fixtures='$fixtures' \
    run_side guest --join 10.201.0.2:7000 --battle player=3" >"$work/guest.out" 2>&1 || status=$?
  wait $host_pid || status=$?
  host_pid=
  "$game" --headless --home "$work/replay" --net-replay "$work/host/fight.rec" --dump "$work/replay/dump.json" \
    >"$work/replay.out" 2>&1 || status=$?
  python3 - "$work" "$status" "$delay" "$jitter" "$loss" <<'PY'
import json, sys
work, status = sys.argv[1], sys.argv[2]
def dump(side):
    try:
        return json.load(open(f"{work}/{side}/dump.json"))
    except (OSError, ValueError):
        return None
h, g, r = dump("host"), dump("guest"), dump("replay")
if not h or not g or not r or not h.get("net") or not g.get("net"):
    print("netns netplay (game): no result (exit", status, ")", open(f"{work}/host.out").read()[-500:],
          open(f"{work}/guest.out").read()[-500:])
    sys.exit(1)
hn, gn = h["net"], g["net"]
hh, gh, rh = h["battle"]["stateHash"], g["battle"]["stateHash"], r["battle"]["stateHash"]
ok = status == "0" and hn["outcome"] == gn["outcome"] == "ko" and hh == gh == rh and hn["winner"] == gn["winner"]
same = open(f"{work}/host/fight.rec").read().splitlines()[1:] == open(f"{work}/guest/fight.rec").read().splitlines()[1:]
ok = ok and same
print(f"netns netplay (game): wire delay {sys.argv[3]}±{sys.argv[4]} ms each way, loss {sys.argv[5]} % each way: "
      f"ping {hn['ping']}/{gn['ping']} ms, delay {hn['inputDelay']}/{gn['inputDelay']}, end frame {hn['endFrame']}/{gn['endFrame']}, "
      f"hash {hh}/{gh} (replay {rh}), winner {hn['winner']}/{gn['winner']}, same inputs {same}, "
      f"rollbacks {hn['rollbacks']}/{gn['rollbacks']}, max {hn['maxRollback']}/{gn['maxRollback']} frames, "
      f"stalls {hn['stalls']}/{gn['stalls']}, wall {hn['wallMsPerFrame']:.2f}/{gn['wallMsPerFrame']:.2f} ms per frame")
print("netns netplay (game): 1 passed, 0 failed" if ok else "netns netplay (game): 0 passed, 1 failed")
sys.exit(0 if ok else 1)
PY
  exit $?
fi

ip netns exec $B "$netcheck" --host 7000 --bind 10.201.0.2 --record "$work/host.rec" >"$work/host.out" 2>&1 &
host_pid=$!
sleep 0.3
status=0
ip netns exec $A "$netcheck" --join 10.201.0.2:7000 --bind 10.201.0.1 --record "$work/guest.rec" >"$work/guest.out" 2>&1 || status=$?
wait $host_pid || status=$?
host_pid=
replay=$("$netcheck" --replay "$work/host.rec" | tail -n 1)
python3 - "$work/host.out" "$work/guest.out" "$replay" "$status" "$delay" "$jitter" "$loss" <<'PY'
import json, sys
def result(path):
    lines = [l for l in open(path) if l.startswith('{"type":"result"')]
    return json.loads(lines[-1]) if lines else None
h, g, r = result(sys.argv[1]), result(sys.argv[2]), json.loads(sys.argv[3])
if not h or not g:
    print("netns netplay: no result", open(sys.argv[1]).read()[-500:], open(sys.argv[2]).read()[-500:])
    sys.exit(1)
ok = (sys.argv[4] == "0" and h["result"] == g["result"] == "ko" and h["stateHash"] == g["stateHash"] == r["stateHash"]
      and h["winner"] == g["winner"] == r["winner"])
print(f"netns netplay: wire delay {sys.argv[5]}±{sys.argv[6]} ms each way, loss {sys.argv[7]} % each way: "
      f"ping {h['ping']}/{g['ping']} ms, delay {h['delay']}/{g['delay']}, end frame {h['endFrame']}, "
      f"hash {h['stateHash']}/{g['stateHash']} (replay {r['stateHash']}), winner {h['winner']}/{g['winner']}, "
      f"rollbacks {h['rollbacks']}/{g['rollbacks']}, max {h['maxRollback']}/{g['maxRollback']} frames, "
      f"stalls {h['stalls']}/{g['stalls']}, wall {h['wallMsPerFrame']:.2f}/{g['wallMsPerFrame']:.2f} ms per frame")
print("netns netplay: 1 passed, 0 failed" if ok else "netns netplay: 0 passed, 1 failed")
sys.exit(0 if ok else 1)
PY
