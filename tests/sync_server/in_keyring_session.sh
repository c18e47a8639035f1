#!/bin/sh
# in_keyring_session.sh COMMAND [ARG...]: runs COMMAND in a D-Bus session of
# its own whose Secret Service is a gnome-keyring unlocked with
# $KEYRING_PASSWORD, keeping its keyrings under $XDG_DATA_HOME (so a
# throwaway HOME keeps what one run stored for the next). The session and
# the keyring end with the command. Exits 77, saying why, when either
# cannot start.
for tool in dbus-run-session dbus-send gnome-keyring-daemon; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "keyring session: $tool is not installed" >&2
    exit 77
  fi
done
# The keyring library picks its backend from the desktop it finds.
unset XDG_CURRENT_DESKTOP DESKTOP_SESSION KDE_FULL_SESSION GNOME_DESKTOP_SESSION_ID
exec dbus-run-session -- sh -c '
  printf %s "$KEYRING_PASSWORD" |
    gnome-keyring-daemon --unlock --components=secrets --foreground >/dev/null &
  keyring=$!
  # The daemon takes its name on the bus a moment after it started.
  tries=0
  until dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
      org.freedesktop.DBus.GetNameOwner string:org.freedesktop.secrets >/dev/null 2>&1; do
    tries=$((tries + 1))
    if [ $tries -gt 100 ] || ! kill -0 $keyring 2>/dev/null; then
      echo "keyring session: gnome-keyring-daemon did not start" >&2
      kill $keyring 2>/dev/null
      exit 77
    fi
    sleep 0.1
  done
  "$@"
  status=$?
  # Gone before the next session reads the keyrings it wrote.
  kill $keyring
  wait $keyring
  exit $status
' in-keyring-session "$@"
