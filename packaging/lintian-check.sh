#!/usr/bin/env bash
# Runs lintian on a package and fails on any error, or on a warning that
# packaging/lintian-notes.txt does not list with its reason.
set -euo pipefail
deb=$1
notes=$(dirname "$0")/lintian-notes.txt
lintian_status=0
report=$(lintian --display-info --tag-display-limit 0 --fail-on none "$deb" 2>&1) || lintian_status=$?
report=$(grep -v 'running with root privileges' <<<"$report" || true)
[ -n "$report" ] && echo "$report"
if [ "$lintian_status" -ne 0 ]; then
    echo "lintian could not check $deb (status $lintian_status)" >&2
    exit 1
fi
status=0
if grep -q '^E: ' <<<"$report"; then
    echo "lintian reports errors" >&2
    status=1
fi
while read -r tag; do
    if ! grep -q "^$tag:" "$notes"; then
        echo "lintian warns about $tag, which $notes does not list" >&2
        status=1
    fi
done < <(sed -n 's/^W: [^:]*: \([^ ]*\).*/\1/p' <<<"$report" | sort -u)
exit $status
