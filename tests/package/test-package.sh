#!/usr/bin/env bash
# The Debian package as users get it: lintian finds no error, the menu entry, AppStream data and
# manual pages are valid and complete, and the package unpacked into a temporary root (dpkg-deb -x)
# runs from there with a fresh HOME, in the Russian locale: both programs' --version, a batch
# case, the program itself offscreen (driven from inside by tests/package/DriverPlugin) to its main
# window with the delivered results, a calculation and its report, PDF and workbook; the user's
# folder with its files and their modes; a second start that keeps the user's database, and an
# older user database brought up to date.
#
#   tests/package/test-package.sh PACKAGE.deb BUILD_FOLDER
set -euo pipefail
deb="$(realpath "$1")"
build="$(realpath "$2")"
tmp="$(mktemp -d)"
trap '[ -n "${KEEP:-}" ] || rm -rf "$tmp"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
step() { echo "… $*"; }
version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")"
export LC_ALL=ru_RU.UTF-8 LANG=ru_RU.UTF-8

step "lintian"
lintian --fail-on error "$deb" | tee "$tmp/lintian.txt" || fail "lintian reports errors"

step "control fields"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "package version $(dpkg-deb -f "$deb" Version), project $version"
depends="$(dpkg-deb -f "$deb" Depends)"
# Computed from the programs by dpkg-shlibdeps, and what they load at run time.
for p in libqt6core6 libqt6widgets6 libqt6sql6 libxlsxwriter libc6 \
    libqt6sql6-ibase firebird3.0-server-core fonts-liberation2; do
    grep -Eq "(^|, )$p[ ,(0-9]" <<<"$depends, " || fail "Depends lacks $p: $depends"
done

step "contents"
root="$tmp/root"
dpkg-deb -x "$deb" "$root"
for f in usr/bin/drenolit usr/bin/drenolit-batch usr/share/drenolit/BASE.FDB usr/share/drenolit/drenolit.ini \
    "usr/share/drenolit/Методические указания по расчету.pdf" usr/share/applications/drenolit.desktop \
    usr/share/metainfo/ru.drenolit.drenolit.metainfo.xml usr/share/icons/hicolor/scalable/apps/drenolit.svg \
    usr/share/icons/hicolor/48x48/apps/drenolit.png usr/share/icons/hicolor/256x256/apps/drenolit.png \
    usr/share/man/ru/man1/drenolit.1.gz usr/share/man/ru/man1/drenolit-batch.1.gz \
    usr/share/doc/drenolit/copyright usr/share/doc/drenolit/changelog.gz; do
    [ -s "$root/$f" ] || fail "the package lacks $f"
done
[ "$(file -b --mime-type "$root/usr/share/icons/hicolor/48x48/apps/drenolit.png")" = image/png ] || fail "icon is no PNG"
python3 -c 'import struct,sys; d=open(sys.argv[1],"rb").read(24); w,h=struct.unpack(">II",d[16:24]); sys.exit(0 if (w,h)==(48,48) else 1)' \
    "$root/usr/share/icons/hicolor/48x48/apps/drenolit.png" || fail "the 48x48 icon has another size"
# Nothing the program needs is missing from the system: every library resolves.
for exe in drenolit drenolit-batch; do
    if ldd "$root/usr/bin/$exe" | grep -q "not found"; then fail "$exe: $(ldd "$root/usr/bin/$exe" | grep 'not found')"; fi
done

step "menu entry, AppStream data"
desktop-file-validate "$root/usr/share/applications/drenolit.desktop" || fail "desktop-file-validate"
grep -qx 'Icon=drenolit' "$root/usr/share/applications/drenolit.desktop" || fail "the entry names another icon"
appstreamcli validate --no-net --explain "$root/usr/share/metainfo/ru.drenolit.drenolit.metainfo.xml" || fail "appstreamcli validate"
grep -q "<release version=\"$version\"" "$root/usr/share/metainfo/ru.drenolit.drenolit.metainfo.xml" ||
    fail "AppStream release is not $version"

step "manual pages"
man_text() { MANWIDTH=200 man --warnings=w -l "$1" 2>"$tmp/man-warnings" | col -b; }
for page in drenolit drenolit-batch; do
    man_text "$root/usr/share/man/ru/man1/$page.1.gz" >"$tmp/$page.txt"
    [ ! -s "$tmp/man-warnings" ] || fail "man $page: $(cat "$tmp/man-warnings")"
    grep -q "Дренолит $version" "$tmp/$page.txt" || fail "man $page does not name version $version"
done
batch="$root/usr/bin/drenolit-batch"
help="$("$batch" --help)"
# Every option of --help, every input column and every result column is in the batch's manual page.
options="$(grep -o -- '--[a-z][a-z-]*' <<<"$help" | sort -u)"
columns="$(sed -n '/первая строка/,/Недостающий/p' <<<"$help" | grep -E '^  [A-Za-z]' |
    sed -E 's/^  ([A-Za-z_, ]+[A-Za-z_]).*/\1/; s/  .*//' | tr ',' '\n' | tr -d ' ' | grep -v '^$')"
results="$(grep -o 'case;code;[A-Za-z_;]*' <<<"$help" | head -1 | tr ';' '\n')"
[ -n "$columns" ] && [ -n "$results" ] || fail "could not read the columns from --help"
for word in $options $columns $results; do
    grep -qw -- "$word" "$tmp/drenolit-batch.txt" || fail "man drenolit-batch does not document $word"
done

step "--version"
home="$tmp/home"
mkdir -p "$home"
run() { env -u XDG_DATA_HOME -u XDG_CONFIG_HOME HOME="$home" "$@"; }
[ "$(run "$batch" --version)" = "drenolit-batch $version" ] || fail "drenolit-batch --version: $(run "$batch" --version)"
[ "$(run "$root/usr/bin/drenolit" --version)" = "drenolit $version" ] || fail "drenolit --version"
[ ! -e "$home/.local" ] || fail "--version made files"

step "a batch case in a folder of its own, with a fresh HOME"
desk="$tmp/desk"
mkdir -p "$desk"
cat >"$desk/case.csv" <<'CSV'
case;obj_name;S;Spall;Sp;vozvrat;mtv;q;Np;Hd;Ht;Kq;Kt;conc
Цех;Машиностроительное предприятие;12,5;5;2;20;1000;1,2;100;400;150;0,82;0,56;max
CSV
(cd "$desk" && run "$batch" case.csv >"$desk/out.csv") || fail "drenolit-batch exited with $?"
grep -q '^Цех;001;Взвешенные вещества;' "$desk/out.csv" || fail "batch output: $(head -3 "$desk/out.csv")"
data="$home/.local/share/drenolit"
[ "$(stat -c %a "$data")" = 700 ] || fail "data folder mode $(stat -c %a "$data")"
[ "$(stat -c %a "$data/drenolit.ini")" = 600 ] || fail "drenolit.ini mode $(stat -c %a "$data/drenolit.ini")"
[ "$(stat -c %a "$data/BASE.FDB")" = 600 ] || fail "BASE.FDB mode $(stat -c %a "$data/BASE.FDB")"
cmp -s "$data/BASE.FDB" "$root/usr/share/drenolit/BASE.FDB" || fail "the batch changed the user's database"
cmp -s "$data/drenolit.ini" "$root/usr/share/drenolit/drenolit.ini" || fail "drenolit.ini is not the delivered one"
[ "$(ls -A "$desk")" = "$(printf 'case.csv\nout.csv')" ] || fail "the batch left files in the current folder: $(ls -A "$desk")"

step "the program, offscreen, driven from inside"
gui() { # LOG AREA: runs the unpacked program with the driver in a folder of its own, calculating for AREA
    (cd "$desk" && run env QT_QPA_PLATFORM=offscreen QT_PLUGIN_PATH="$build/tests/package/plugins" \
        QT_QPA_GENERIC_PLUGINS=drenolitdriver DRENOLIT_DRIVER_LOG="$1" DRENOLIT_DRIVER_AREA="$2" \
        timeout 180 "$root/usr/bin/drenolit") ||
        fail "drenolit exited with $?: $(cat "$1" 2>/dev/null)"
    [ "$(tail -1 "$1")" = done ] || fail "the driver did not finish: $(cat "$1")"
}
gui "$tmp/first.log" 12,5
grep -q '^start: .*Взвешенные вещества' "$tmp/first.log" || fail "no delivered results at start: $(cat "$tmp/first.log")"
[ "$(grep -c '^start: ' "$tmp/first.log")" = "$(grep -c '^calculated: ' "$tmp/first.log")" ] ||
    fail "the calculation shows another set of pollutants"
grep -qx "folder: $data" "$tmp/first.log" || fail "the program worked elsewhere: $(grep '^folder' "$tmp/first.log")"
# The window's rows are the batch's for the same case: codes, names, masses, permissible
# discharges and concentrations, in the same order.
diff <(tail -n +2 "$desk/out.csv" | cut -d';' -f2-11) <(sed -n 's/^calculated: //p' "$tmp/first.log") >"$tmp/rows.diff" ||
    fail "the window's results differ from the batch's for the same case: $(cat "$tmp/rows.diff")"
[ "$(ls -A "$desk")" = "$(printf 'case.csv\nout.csv')" ] || fail "the program wrote into the folder it was started in"
reports="$data/Отчеты"
for f in "Отчет дренолит.rtf" "Отчет дренолит.pdf" "Дренолит.xlsx"; do
    [ -s "$reports/$f" ] || fail "no $f in $reports"
done
pdftotext "$reports/Отчет дренолит.pdf" "$tmp/report.txt"
grep -q "Взвешенные вещества" "$tmp/report.txt" || fail "the PDF lacks the results"
pdffonts "$reports/Отчет дренолит.pdf" >"$tmp/fonts.txt"
grep -q Liberation "$tmp/fonts.txt" || fail "the PDF is not set in the Liberation fonts: $(cat "$tmp/fonts.txt")"
[ "$(stat -c %a "$data/drenolit.ini")" = 600 ] || fail "drenolit.ini mode after the program"

step "a second start keeps the user's database"
gui "$tmp/second.log" 10
diff <(sed -n 's/^calculated: //p' "$tmp/first.log") <(sed -n 's/^start: //p' "$tmp/second.log") >/dev/null ||
    fail "the second start does not show the user's last calculation"

step "a user database of an earlier version is brought up to date, not replaced"
if [ -f "$build/data/BASE-previous.FDB" ]; then
    cp "$build/data/BASE-previous.FDB" "$data/BASE.FDB"
    chmod 600 "$data/BASE.FDB"
    # A row of the user's own, which the delivered database lacks.
    isql-fb -q -user SYSDBA "$data/BASE.FDB" <<<"INSERT INTO DirWater (code1, name) VALUES ('999', 'Вещество пользователя'); COMMIT;"
    (cd "$desk" && run "$batch" --journal --quiet case.csv >/dev/null) || fail "batch --journal on an earlier database"
    stored="$(isql-fb -q -user SYSDBA "$data/BASE.FDB" <<<"SELECT version FROM schema_version; SELECT COUNT(*) FROM journal; SELECT COUNT(*) FROM DirWater WHERE code1 = '999';" |
        grep -Eo '[0-9]+' | tr '\n' ' ')"
    source_dir="$(sed -n 's/^drenolit_SOURCE_DIR:STATIC=//p' "$build/CMakeCache.txt")"
    last="$(find "$source_dir/data/upgrades" -name '[0-9][0-9][0-9]-*.sql' -printf '%f\n' | sort | tail -1 | cut -c1-3)"
    [ "$stored" = "$((10#$last)) 1 1 " ] ||
        fail "upgraded database: version, journal rows, user's rows «$stored», want $((10#$last)) 1 1"
else
    echo "  (build/data/BASE-previous.FDB not built: skipped)"
fi

step "XDG_DATA_HOME chooses the data folder, and one that cannot be made is reported"
(cd "$desk" && HOME="$home" XDG_DATA_HOME="$tmp/xdg" "$batch" --quiet case.csv >/dev/null) || fail "batch with XDG_DATA_HOME"
[ -f "$tmp/xdg/drenolit/BASE.FDB" ] || fail "no database in \$XDG_DATA_HOME/drenolit"
# A data folder that cannot be made: one message that names it, and the code of a failed run, from
# both programs.
touch "$tmp/plain-file"
code=0
(cd "$desk" && HOME="$home" XDG_DATA_HOME="$tmp/plain-file" QT_QPA_PLATFORM=offscreen \
    QT_PLUGIN_PATH="$build/tests/package/plugins" QT_QPA_GENERIC_PLUGINS=drenolitdriver \
    DRENOLIT_DRIVER_LOG="$tmp/refused.log" timeout 60 "$root/usr/bin/drenolit") 2>/dev/null || code=$?
[ "$code" = 1 ] || fail "drenolit with an impossible data folder exited with $code: $(cat "$tmp/refused.log")"
[ "$(cat "$tmp/refused.log")" = "message: Не удалось создать папку данных «$tmp/plain-file/drenolit»." ] ||
    fail "drenolit with an impossible data folder showed: $(cat "$tmp/refused.log")"
code=0
(cd "$desk" && HOME="$home" XDG_DATA_HOME="$tmp/plain-file" "$batch" case.csv >/dev/null 2>"$tmp/err") || code=$?
[ "$code" = 2 ] || fail "batch with an impossible data folder exited with $code"
[ "$(cat "$tmp/err")" = "drenolit-batch: Не удалось создать папку данных «$tmp/plain-file/drenolit»." ] ||
    fail "batch with an impossible data folder said: $(cat "$tmp/err")"

if grep -q '^W: ' "$tmp/lintian.txt"; then echo "lintian warnings (not errors):"; grep '^W: ' "$tmp/lintian.txt"; fi
echo "PASS: $(basename "$deb")"
