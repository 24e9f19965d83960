# Sourced by the window scripts: starts a virtual display nobody else on this machine uses,
# exports DISPLAY and stops the display when the script exits.
n=$((200 + RANDOM % 700))
while [ -e /tmp/.X$n-lock ]; do n=$((n + 1)); done
export DISPLAY=:$n
Xvfb "$DISPLAY" -screen 0 1280x720x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true' EXIT
sleep 1
