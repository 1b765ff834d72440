#!/usr/bin/env bash
# Serves a content folder with Debian's nginx on a free loopback port, as an ordinary process
# (not the system's nginx service):
#   packaging/nginx/serve-local.sh DIR [--tls-cert FILE --tls-key FILE]
# DIR is exported with `rescue-config-server --export-static` (found at
# build/release/server/rescue-config-server, or at $RESCUE_CONFIG_SERVER) into a temporary
# prefix folder that also holds nginx's configuration, pid file and temporary files. nginx runs
# in the foreground with the site of rescue-content.conf.in; once it accepts, this prints
# `listening on http://127.0.0.1:PORT/` (with TLS first `listening on https://127.0.0.1:PORT/`,
# the address to give the game with --config-ca), then one line per request. SIGTERM or SIGINT
# stops nginx, removes the prefix, prints `stopped` and exits 0; nginx ending by itself ends
# this with exit code 1.
set -euo pipefail

usage() {
  echo "usage: serve-local.sh DIR [--tls-cert FILE --tls-key FILE]" >&2
  exit 2
}

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
server=${RESCUE_CONFIG_SERVER:-$here/../../build/release/server/rescue-config-server}

[ $# -ge 1 ] || usage
content=$1
shift
tls_cert=""
tls_key=""
while [ $# -gt 0 ]; do
  case $1 in
    --tls-cert) [ $# -ge 2 ] || usage; tls_cert=$2; shift 2 ;;
    --tls-key) [ $# -ge 2 ] || usage; tls_key=$2; shift 2 ;;
    *) echo "serve-local.sh: unknown argument $1" >&2; usage ;;
  esac
done
if { [ -n "$tls_cert" ] && [ -z "$tls_key" ]; } || { [ -z "$tls_cert" ] && [ -n "$tls_key" ]; }; then
  echo "serve-local.sh: --tls-cert and --tls-key go together" >&2
  exit 2
fi

# nginx lives in /usr/sbin, which an ordinary user's PATH may lack.
nginx=$(PATH=$PATH:/usr/sbin:/sbin command -v nginx || true)
if [ -z "$nginx" ]; then
  echo "serve-local.sh: nginx is not installed (scripts/install-deps.sh installs it)" >&2
  exit 1
fi
if [ ! -x "$server" ]; then
  echo "serve-local.sh: no rescue-config-server at $server (build it, or set RESCUE_CONFIG_SERVER)" >&2
  exit 1
fi

# A path goes into the configuration between double quotes; these would end or change it there.
plain_path() {
  case $1 in *'"'* | *'\'* | *'$'* | *$'\n'*) echo "serve-local.sh: cannot use the path $1 in nginx's configuration" >&2; exit 2 ;; esac
}
if [ -n "$tls_cert" ]; then
  tls_cert=$(realpath -- "$tls_cert")
  tls_key=$(realpath -- "$tls_key")
  plain_path "$tls_cert"
  plain_path "$tls_key"
fi

prefix=$(mktemp -d "${TMPDIR:-/tmp}/rescue-nginx.XXXXXX")
plain_path "$prefix"
nginx_pid=""
stopping=0
# nginx's own complaints go to a file of the prefix (a collision of ports is read from it) and
# are passed on before the prefix goes.
nginx_said() {
  if [ -s "$prefix/nginx.stderr" ]; then cat "$prefix/nginx.stderr" >&2; fi
  rm -f "$prefix/nginx.stderr"
}
cleanup() {
  if [ -n "$nginx_pid" ] && kill -0 "$nginx_pid" 2>/dev/null; then
    kill -TERM "$nginx_pid" 2>/dev/null || true
    wait "$nginx_pid" 2>/dev/null || true
  fi
  nginx_said
  rm -rf -- "$prefix"
}
trap cleanup EXIT
on_stop() {
  stopping=1
  if [ -n "$nginx_pid" ]; then kill -TERM "$nginx_pid" 2>/dev/null || true; fi
}
trap on_stop TERM INT

"$server" --export-static "$content" "$prefix/content"
mkdir -p "$prefix/temp"

# Fills a template: each placeholder by its value, taken literally.
fill() {
  local text
  text=$(<"$1")
  text=${text//@PREFIX@/"$prefix"}
  text=${text//@ROOT@/"$prefix/content"}
  text=${text//@HTTP_LISTEN@/"127.0.0.1:$http_port"}
  text=${text//@HTTPS_LISTEN@/"127.0.0.1:$https_port"}
  text=${text//@TLS_CERT@/"\"$tls_cert\""}
  text=${text//@TLS_KEY@/"\"$tls_key\""}
  text=${text//@ACCESS_LOG@/"$access_log"}
  text=${text//@USER@/"$user_line"}
  printf '%s\n' "$text"
}
user_line=""
# The request lines go to this script's standard output. nginx opens it by name, which another
# user's file (a redirection made by root, say) does not allow: then a file that tail follows.
access_log=/dev/stdout
if [ ! -w /dev/stdout ]; then access_log=$prefix/access.log; fi
if [ "$(id -u)" -eq 0 ]; then user_line="user $(id -un) $(id -gn);"; fi

# A port nothing answers on now; nginx's own bind is the real test, so a collision is retried.
random_port() {
  local port
  while :; do
    port=$((20000 + (RANDOM * 32768 + RANDOM) % 40000))
    if ! (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
      echo "$port"
      return
    fi
  done
}
accepts() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }

started=0
for attempt in 1 2 3 4 5 6 7 8 9 10; do
  http_port=$(random_port)
  https_port=$(random_port)
  [ "$https_port" != "$http_port" ] || continue
  fill "$here/nginx.conf.in" >"$prefix/nginx.conf"
  if [ -n "$tls_cert" ]; then
    fill "$here/rescue-content.conf.in" >"$prefix/rescue-content.conf"
  else
    fill "$here/rescue-content.conf.in" | sed '/# tls$/d' >"$prefix/rescue-content.conf"
  fi
  rm -f "$prefix/nginx.pid"
  # nginx gets SIGTERM should this script be killed outright, so it never outlives it.
  setpriv --pdeathsig TERM -- "$nginx" -p "$prefix" -c "$prefix/nginx.conf" -g 'daemon off;' \
    2>"$prefix/nginx.stderr" &
  nginx_pid=$!
  # nginx writes its pid file once its sockets listen; wait for that and a first connection.
  for _ in $(seq 500); do
    if [ "$stopping" -eq 1 ]; then echo "stopped"; exit 0; fi
    kill -0 "$nginx_pid" 2>/dev/null || break
    if [ -s "$prefix/nginx.pid" ] && accepts "$http_port"; then
      started=1
      break
    fi
    sleep 0.02
  done
  [ "$started" -eq 0 ] || break
  if kill -0 "$nginx_pid" 2>/dev/null; then
    nginx_said
    echo "serve-local.sh: nginx did not accept within 10 s" >&2
    exit 1
  fi
  wait "$nginx_pid" 2>/dev/null || true
  nginx_pid=""
  if ! grep -q "Address already in use" "$prefix/nginx.stderr" 2>/dev/null; then
    nginx_said
    echo "serve-local.sh: nginx did not start" >&2
    exit 1
  fi
done
if [ "$started" -eq 0 ]; then
  echo "serve-local.sh: no free port after 10 tries" >&2
  exit 1
fi

if [ "$access_log" != /dev/stdout ]; then
  touch "$access_log"
  tail -n +1 -F --pid="$nginx_pid" "$access_log" 2>/dev/null &
fi
if [ -n "$tls_cert" ]; then echo "listening on https://127.0.0.1:$https_port/"; fi
echo "listening on http://127.0.0.1:$http_port/"

# Until nginx ends; a stop signal interrupts the wait, and the loop waits for nginx to go.
status=0
while :; do
  set +e
  wait "$nginx_pid"
  status=$?
  set -e
  kill -0 "$nginx_pid" 2>/dev/null || break
done
nginx_pid=""
if [ "$stopping" -eq 1 ]; then
  echo "stopped"
  exit 0
fi
echo "serve-local.sh: nginx ended by itself (exit code $status)" >&2
exit 1
