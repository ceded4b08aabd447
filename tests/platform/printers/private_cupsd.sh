#!/bin/sh
# SPDX-License-Identifier: MIT
# A print server of its own for the print-queue test: a cupsd with its
# configuration, spool and socket in DIR, and one queue, drillsmith-test,
# whose PDF printer (cups-pdf) leaves each job in the user's ~/PDF.
#
#   private_cupsd.sh start DIR   starts it; DIR/cups.sock is its socket
#   private_cupsd.sh stop DIR    ends that cupsd (by its process id)
# Says why and exits non-zero when it cannot start.
set -eu
action=$1 dir=$2

if [ "$action" = stop ]; then
  [ -s "$dir/pid" ] && kill "$(cat "$dir/pid")" 2>/dev/null || true
  exit 0
fi

for need in /usr/sbin/cupsd /usr/sbin/lpadmin /usr/lib/cups/backend/cups-pdf \
            /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd; do
  [ -e "$need" ] || { echo "no $need (apt-get install cups cups-bsd printer-driver-cups-pdf)"; exit 1; }
done
mkdir -p "$dir/spool" "$dir/cache" "$dir/state" "$dir/log" "$dir/ppd" "$dir/tmp"
# The filters run as the server's own user: they read the queue's files and
# write their temporary files here.
chmod 755 "$dir"
chmod 1777 "$dir/tmp"
cat >"$dir/cupsd.conf" <<CONF
Listen $dir/cups.sock
LogLevel info
DirtyCleanInterval 0
WebInterface No
Browsing Off
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  JobPrivateAccess default
  JobPrivateValues default
  SubscriptionPrivateAccess default
  SubscriptionPrivateValues default
  <Limit All>
    Order deny,allow
    Allow all
  </Limit>
</Policy>
CONF
cat >"$dir/cups-files.conf" <<CONF
SystemGroup root
ServerRoot $dir
RequestRoot $dir/spool
CacheDir $dir/cache
StateDir $dir/state
TempDir $dir/tmp
ErrorLog $dir/log/error_log
AccessLog $dir/log/access_log
PageLog $dir/log/page_log
ServerBin /usr/lib/cups
DataDir /usr/share/cups
CONF
/usr/sbin/cupsd -f -c "$dir/cupsd.conf" -s "$dir/cups-files.conf" >"$dir/log/cupsd.out" 2>&1 &
echo $! >"$dir/pid"
i=0
until [ -S "$dir/cups.sock" ]; do
  i=$((i + 1))
  if [ $i -gt 100 ]; then
    echo "cupsd did not start:"
    tail -n 5 "$dir/log/cupsd.out" "$dir/log/error_log" 2>/dev/null || true
    exit 1
  fi
  sleep 0.05
done
lpadmin -h "$dir/cups.sock" -p drillsmith-test -E -v cups-pdf:/ \
  -P /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd 2>&1 | grep -v deprecated || true
lpstat -h "$dir/cups.sock" -p drillsmith-test >/dev/null 2>&1 || { echo "the queue was not made"; exit 1; }
