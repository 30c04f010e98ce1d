#!/bin/sh
# Runs a test inside a D-Bus session of its own with an unlocked keyring, so
# the system credential store is really used and the user's is never touched.
exec dbus-run-session -- sh -c '
  echo zul-test | gnome-keyring-daemon --unlock --components=secrets >/dev/null || exit 1
  "$@"
  status=$?
  exit $status' with_keyring "$@"
