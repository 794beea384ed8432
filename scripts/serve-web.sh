#!/usr/bin/env bash
# Serves build-web/dist/ on this machine only through the host configuration in web/deploy/nubra.conf
# (Debian's nginx with its brotli and gzip static modules, as a real host would), for a person to open
# in a browser or for the page tests. PORT from the environment (8080); DIST=folder serves another copy.
# nginx runs in the foreground with its own configuration, pid and temporary files in a temporary
# folder; Ctrl+C (or ending the process) stops it and removes that folder.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
dist="${DIST:-$root/build-web/dist}"
[ -f "$dist/index.html" ] || bash scripts/web.sh
dist=$(cd "$dist" && pwd)
command -v nginx >/dev/null && [ -f /usr/lib/nginx/modules/ngx_http_brotli_static_module.so ] || bash scripts/setup.sh web
port="${PORT:-8080}"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/temp"
# The site as shipped, on 127.0.0.1 only and with this copy of the folder as its root.
sed -e "/listen \[::\]:80;/d" -e "s|listen 80;|listen 127.0.0.1:$port;|" -e "s|root /var/www/nubra;|root $dist;|" \
  web/deploy/nubra.conf >"$tmp/site.conf"
{
  echo "load_module /usr/lib/nginx/modules/ngx_http_brotli_static_module.so;"
  # Run by root, nginx would hand its workers to nobody; here they stay with the user who started it.
  [ "$(id -u)" -eq 0 ] && echo "user root;"
  echo "worker_processes 1;"
  echo "pid $tmp/nginx.pid;"
  echo "error_log stderr warn;"
  echo "events { worker_connections 256; }"
  echo "http {"
  echo "  include /etc/nginx/mime.types;"
  echo "  default_type application/octet-stream;"
  echo "  access_log off;"
  echo "  sendfile on;"
  for t in client_body proxy fastcgi uwsgi scgi; do echo "  ${t}_temp_path $tmp/temp/$t;"; done
  echo "  include $tmp/site.conf;"
  echo "}"
} >"$tmp/nginx.conf"
echo "Nubra: open http://127.0.0.1:$port/ (Ctrl+C stops)"
nginx -p "$tmp" -c "$tmp/nginx.conf" -g "daemon off;" &
pid=$!
trap 'kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; rm -rf "$tmp"' EXIT INT TERM
wait "$pid"
