#!/bin/sh
# Starts or stops a private CUPS server for the print tests: a cupsd with its
# configuration, spool and logs in a temporary folder, listening only on a
# Unix socket there, with the default queue "norvale-pdf" whose small backend
# keeps each job's document as out/job-ID.pdf and what the scheduler handed it
# (title, copies, options, the queue's name) as out/job-ID.txt, a second
# accepting queue "norvale-pdf2" of the same kind, and a third,
# "norvale-reject", that refuses every job (cupsreject). All offer A3, A4, A5,
# JIS B4, JIS B5 and Letter, two-sided printing and the trays Upper, Lower
# and Manual; "norvale-pdf2" prints A4 within wider margins and also takes
# custom paper sizes from 50 x 50 mm to A3 (its own description,
# norvale-custom.ppd). No port, system queue or
# system server is
# touched. "start" writes the folder to STATE; the tests talk to
# the server through CUPS_SERVER=<folder>/cups.sock. Without cupsd, or when
# the server does not come up, STATE stays absent and the tests say so.
#
#     cups-test-server.sh start|stop STATE
set -u
cmd=${1:-}
state=${2:-}
if [ -z "$state" ]; then
    echo "usage: $0 start|stop STATE" >&2
    exit 2
fi

case $cmd in
start)
    rm -f "$state"
    cupsd=$(command -v cupsd || echo /usr/sbin/cupsd)
    if [ ! -x "$cupsd" ] || [ ! -d /usr/lib/cups ]; then
        echo "cupsd not installed: the print-queue tests fail"
        exit 0
    fi
    dir=$(mktemp -d /tmp/norvale-cups.XXXXXX) || exit 1
    mkdir -p "$dir/spool" "$dir/cache" "$dir/state" "$dir/tmp" "$dir/log" "$dir/out" \
        "$dir/bin/backend"
    # The backend runs as the server's own user and writes into out/.
    chmod 755 "$dir"
    chmod 1777 "$dir/out" "$dir/tmp"
    # The system's filters and helpers, with our backend in place of the system's.
    for x in /usr/lib/cups/*; do
        [ "$(basename "$x")" = backend ] || ln -s "$x" "$dir/bin/$(basename "$x")"
    done
    cat >"$dir/bin/backend/norvale" <<'BACKEND'
#!/bin/sh
# job-id user title copies options [file]
if [ $# -eq 0 ]; then
    echo 'file norvale "Norvale" "Norvale test output"'
    exit 0
fi
out=${DEVICE_URI#norvale:}
if [ $# -ge 6 ]; then cat "$6"; else cat; fi >"$out/job-$1.pdf"
# The job's text file says the job is done: written whole under another name
# first, so that a test never reads it half written.
printf 'title=%s\ncopies=%s\noptions=%s\nprinter=%s\n' "$3" "$4" "$5" "$PRINTER" \
    >"$out/.job-$1.txt"
mv "$out/.job-$1.txt" "$out/job-$1.txt"
exit 0
BACKEND
    chmod 700 "$dir/bin/backend/norvale"
    # The queue's description: A3, A4, A5, JIS B4, JIS B5 and Letter, two-sided
    # printing, three trays (upper, lower, manual feed), PDF passed through as
    # sent (so that the print dialog and Qt offer duplex).
    cat >"$dir/norvale.ppd" <<'PPD'
*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "NORVALE.PPD"
*Manufacturer: "Norvale"
*Product: "(Norvale Test PDF)"
*ModelName: "Norvale Test PDF"
*ShortNickName: "Norvale Test PDF"
*NickName: "Norvale Test PDF"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: True
*DefaultColorSpace: RGB
*FileSystem: False
*Throughput: "1"
*LandscapeOrientation: Plus90
*TTRasterizer: Type42
*cupsVersion: 2.4
*cupsFilter2: "application/pdf application/pdf 0 -"
*OpenUI *PageSize/Media Size: PickOne
*OrderDependency: 10 AnySetup *PageSize
*DefaultPageSize: A4
*PageSize A3/A3: "<</PageSize[842 1191]>>setpagedevice"
*PageSize A4/A4: "<</PageSize[595 842]>>setpagedevice"
*PageSize A5/A5: "<</PageSize[420 595]>>setpagedevice"
*PageSize B4/JIS B4: "<</PageSize[729 1032]>>setpagedevice"
*PageSize B5/JIS B5: "<</PageSize[516 729]>>setpagedevice"
*PageSize Letter/Letter: "<</PageSize[612 792]>>setpagedevice"
*CloseUI: *PageSize
*OpenUI *PageRegion: PickOne
*OrderDependency: 10 AnySetup *PageRegion
*DefaultPageRegion: A4
*PageRegion A3/A3: "<</PageSize[842 1191]>>setpagedevice"
*PageRegion A4/A4: "<</PageSize[595 842]>>setpagedevice"
*PageRegion A5/A5: "<</PageSize[420 595]>>setpagedevice"
*PageRegion B4/JIS B4: "<</PageSize[729 1032]>>setpagedevice"
*PageRegion B5/JIS B5: "<</PageSize[516 729]>>setpagedevice"
*PageRegion Letter/Letter: "<</PageSize[612 792]>>setpagedevice"
*CloseUI: *PageRegion
*DefaultImageableArea: A4
*ImageableArea A3/A3: "14 14 828 1177"
*ImageableArea A4/A4: "14 14 581 828"
*ImageableArea A5/A5: "14 14 406 581"
*ImageableArea B4/JIS B4: "14 14 715 1018"
*ImageableArea B5/JIS B5: "14 14 502 715"
*ImageableArea Letter/Letter: "14 14 598 778"
*DefaultPaperDimension: A4
*PaperDimension A3/A3: "842 1191"
*PaperDimension A4/A4: "595 842"
*PaperDimension A5/A5: "420 595"
*PaperDimension B4/JIS B4: "729 1032"
*PaperDimension B5/JIS B5: "516 729"
*PaperDimension Letter/Letter: "612 792"
*OpenUI *Duplex/2-Sided Printing: PickOne
*OrderDependency: 10 AnySetup *Duplex
*DefaultDuplex: None
*Duplex None/Off: "<</Duplex false>>setpagedevice"
*Duplex DuplexNoTumble/Long Edge: "<</Duplex true/Tumble false>>setpagedevice"
*Duplex DuplexTumble/Short Edge: "<</Duplex true/Tumble true>>setpagedevice"
*CloseUI: *Duplex
*OpenUI *InputSlot/Media Source: PickOne
*OrderDependency: 10 AnySetup *InputSlot
*DefaultInputSlot: Upper
*InputSlot Upper/Upper Tray: "<</MediaPosition 1>>setpagedevice"
*InputSlot Lower/Lower Tray: "<</MediaPosition 2>>setpagedevice"
*InputSlot Manual/Manual Feed: "<</MediaPosition 4>>setpagedevice"
*CloseUI: *InputSlot
*DefaultFont: Courier
*Font Courier: Standard "(002.004S)" Standard ROM
PPD
    # The second queue's description: the same papers and trays, A4 printed
    # only from 1 inch left and half an inch from the other edges, and custom
    # sizes the queue takes (media=Custom.WxHmm) between 50 x 50 mm and A3.
    sed -e 's/Norvale Test PDF/Norvale Test PDF Custom/' \
        -e 's/NORVALE.PPD/NORVALEC.PPD/' \
        -e 's|^\*ImageableArea A4/A4: .*|*ImageableArea A4/A4: "72 36 559 806"|' \
        "$dir/norvale.ppd" >"$dir/norvale-custom.ppd"
    cat >>"$dir/norvale-custom.ppd" <<'PPD'
*VariablePaperSize: True
*MaxMediaWidth: "842"
*MaxMediaHeight: "1191"
*HWMargins: 14 14 14 14
*CustomPageSize True: "pop pop pop <</PageSize[5 -2 roll]/ImagingBBox null>>setpagedevice"
*ParamCustomPageSize Width: 1 points 142 842
*ParamCustomPageSize Height: 2 points 142 1191
*ParamCustomPageSize WidthOffset: 3 points 0 0
*ParamCustomPageSize HeightOffset: 4 points 0 0
*ParamCustomPageSize Orientation: 5 int 0 0
PPD
    cat >"$dir/cupsd.conf" <<CONF
Listen $dir/cups.sock
LogLevel warn
Browsing Off
WebInterface No
PreserveJobHistory Yes
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order allow,deny
    Allow all
  </Limit>
</Policy>
CONF
    cat >"$dir/cups-files.conf" <<CONF
ServerRoot $dir
ServerBin $dir/bin
RequestRoot $dir/spool
CacheDir $dir/cache
StateDir $dir/state
TempDir $dir/tmp
AccessLog $dir/log/access_log
ErrorLog $dir/log/error_log
PageLog $dir/log/page_log
Printcap $dir/printcap
SystemGroup root
CONF
    "$cupsd" -f -c "$dir/cupsd.conf" -s "$dir/cups-files.conf" >"$dir/log/cupsd.out" 2>&1 &
    echo $! >"$dir/cupsd.pid"
    tries=0
    while [ ! -S "$dir/cups.sock" ] && [ $tries -lt 100 ]; do
        sleep 0.1
        tries=$((tries + 1))
    done
    if [ ! -S "$dir/cups.sock" ] \
        || ! lpadmin -h "$dir/cups.sock" -p norvale-pdf -E -v "norvale:$dir/out" \
            -P "$dir/norvale.ppd" -D "Norvale test queue" >"$dir/log/lpadmin.out" 2>&1; then
        echo "the private cupsd or its queue did not come up"
        cat "$dir/log/cupsd.out" "$dir/log/error_log" "$dir/log/lpadmin.out" 2>/dev/null
        kill "$(cat "$dir/cupsd.pid")" 2>/dev/null
        rm -rf "$dir"
        exit 0
    fi
    lpadmin -h "$dir/cups.sock" -d norvale-pdf >/dev/null 2>&1
    if ! lpadmin -h "$dir/cups.sock" -p norvale-pdf2 -E -v "norvale:$dir/out" \
            -P "$dir/norvale-custom.ppd" -D "Norvale second test queue" \
            >>"$dir/log/lpadmin.out" 2>&1; then
        echo "the private cupsd's second queue did not come up"
        cat "$dir/log/lpadmin.out" 2>/dev/null
    fi
    if ! lpadmin -h "$dir/cups.sock" -p norvale-reject -E -v "norvale:$dir/out" \
            -P "$dir/norvale.ppd" -D "Norvale queue refusing jobs" >>"$dir/log/lpadmin.out" 2>&1 \
        || ! cupsreject -h "$dir/cups.sock" -r "refused for the tests" norvale-reject \
            >>"$dir/log/lpadmin.out" 2>&1; then
        echo "the private cupsd's refusing queue did not come up"
        cat "$dir/log/lpadmin.out" 2>/dev/null
    fi
    echo "$dir" >"$state"
    ;;
stop)
    [ -f "$state" ] || exit 0
    dir=$(cat "$state")
    if [ -f "$dir/cupsd.pid" ]; then
        pid=$(cat "$dir/cupsd.pid")
        kill "$pid" 2>/dev/null
        # The server writes its state on the way out: wait before removing it.
        tries=0
        while kill -0 "$pid" 2>/dev/null && [ $tries -lt 50 ]; do
            sleep 0.1
            tries=$((tries + 1))
        done
    fi
    case $dir in /tmp/norvale-cups.*) rm -rf "$dir" ;; esac
    rm -f "$state"
    ;;
*)
    echo "usage: $0 start|stop STATE" >&2
    exit 2
    ;;
esac
