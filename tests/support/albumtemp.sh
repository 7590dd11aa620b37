# Sourced by the shell tests and bench runs that open albums: prints the folder their
# temporary folders go below. Albums may not lie in the system's folders, so a temporary
# folder there (TMPDIR=/var/tmp, /run/user/...) gives way to /tmp.
album_temp_base() {
    local base
    base="$(realpath -m "${TMPDIR:-/tmp}")"
    case "$base/" in
        /run/media/*) ;;
        /bin/* | /boot/* | /dev/* | /etc/* | /lib* | /proc/* | /run/* | /sbin/* | /sys/* | /usr/* | /var/*) base=/tmp ;;
    esac
    printf '%s\n' "$base"
}
