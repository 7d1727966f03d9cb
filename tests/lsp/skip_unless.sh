#!/bin/sh
# skip_unless.sh NEED -- COMMAND...: runs the command when NEED, a program or a path, is
# there; otherwise exits 77, which the tests count as skipped.
need=$1
shift 2
if ! command -v "$need" >/dev/null 2>&1 && [ ! -e "$need" ]; then
  echo "skipped: $need is not there"
  exit 77
fi
exec "$@"
