// Build-time tool of the browser build, run by node: writes the page's icons, drawn by the game's art.
//   node web_icons.js OUTDIR  ->  OUTDIR/icon-192.png, OUTDIR/icon-512.png, OUTDIR/icon-maskable-512.png
#include <emscripten/emscripten.h>

#include <cstdio>
#include <string>

#include "content/AppIcon.h"

// PNG from RGBA rows through node's zlib: the only compressor this build has at hand.
EM_JS(int, write_png, (const char* path, int w, int h, const void* rgba), {
    try {
        const fs = require('fs'), zlib = require('zlib');
        // A view into the wasm heap, not a copy; it holds because nothing in this function makes
        // that memory grow.
        const src = HEAPU8.subarray(rgba, rgba + w * h * 4);
        // An opaque picture drops its alpha channel; each row takes the filter that leaves the smallest
        // differences (the usual heuristic), which deflate then packs far tighter than raw pixels.
        let opaque = true;
        for (let i = 3; i < src.length; i += 4) if (src[i] !== 255) { opaque = false; break; }
        const bpp = opaque ? 3 : 4, stride = w * bpp;
        const px = Buffer.alloc(stride * h);
        for (let i = 0, o = 0; i < w * h; i++) {
            px[o++] = src[i * 4]; px[o++] = src[i * 4 + 1]; px[o++] = src[i * 4 + 2];
            if (!opaque) px[o++] = src[i * 4 + 3];
        }
        // Each row gets one extra byte in front for its filter number: an opaque icon 192 wide
        // takes 576 + 1 bytes per row.
        const raw = Buffer.alloc((stride + 1) * h);
        const line = Buffer.alloc(stride);
        for (let y = 0; y < h; y++) {
            const cur = px.subarray(y * stride, (y + 1) * stride);
            // Predictions read the unfiltered rows in px, never raw, because a decoder predicts
            // from bytes it has already restored. The row above the first counts as zeros.
            const up = y > 0 ? px.subarray((y - 1) * stride, y * stride) : Buffer.alloc(stride);
            let bestCost = Infinity;
            for (let f = 0; f < 5; f++) {
                let cost = 0;
                for (let x = 0; x < stride; x++) {
                    const a = x >= bpp ? cur[x - bpp] : 0, b = up[x], c = x >= bpp ? up[x - bpp] : 0;
                    let pred = 0;
                    if (f === 1) pred = a;
                    else if (f === 2) pred = b;
                    else if (f === 3) pred = (a + b) >> 1;
                    else if (f === 4) {
                        // The Paeth predictor takes whichever neighbour is closest to a + b - c:
                        // with a = 10, b = 20, c = 15 the estimate is 15, so c is taken. Ties go
                        // to a, then b; a decoder uses the same order, so changing it would
                        // corrupt the picture.
                        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
                        pred = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
                    }
                    // Differences wrap to a byte and are costed as signed distances: 3 predicted
                    // as 5 stores 254 and costs 2.
                    const v = (cur[x] - pred) & 255;
                    line[x] = v;
                    cost += v < 128 ? v : 256 - v;
                }
                // The row is copied out at once because line is reused by the next filter. On
                // equal cost the lower filter number stays.
                if (cost < bestCost) {
                    bestCost = cost;
                    raw[y * (stride + 1)] = f;
                    line.copy(raw, y * (stride + 1) + 1);
                }
            }
        }
        const table = new Int32Array(256);
        for (let n = 0; n < 256; n++) {
            let c = n;
            for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
            table[n] = c;
        }
        // The final >>> 0 makes the sum unsigned; writeUInt32BE throws on a negative number.
        const crc = (buf) => {
            let c = -1;
            for (let i = 0; i < buf.length; i++) c = table[(c ^ buf[i]) & 255] ^ (c >>> 8);
            return (c ^ -1) >>> 0;
        };
        // The length counts the data alone, while the checksum covers type and data, so the empty
        // IEND still carries a checksum.
        const chunk = (type, data) => {
            const len = Buffer.alloc(4), sum = Buffer.alloc(4), td = Buffer.concat([Buffer.from(type), data]);
            len.writeUInt32BE(data.length);
            sum.writeUInt32BE(crc(td));
            return Buffer.concat([len, td, sum]);
        };
        // Bytes 10 to 12 stay zero from alloc: deflate compression, the standard filter set, no
        // interlacing.
        const head = Buffer.alloc(13);
        head.writeUInt32BE(w, 0);
        head.writeUInt32BE(h, 4);
        head[8] = 8;  // bits per channel
        head[9] = opaque ? 2 : 6;  // RGB or RGBA
        const png = Buffer.concat([Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]), chunk('IHDR', head),
                                   chunk('IDAT', zlib.deflateSync(raw, {level: 9})), chunk('IEND', Buffer.alloc(0))]);
        fs.writeFileSync(UTF8ToString(path), png);
        return 1;
    } catch (e) {
        // A throw from any step above ends here as 0, which main turns into its message and exit
        // code 1.
        return 0;
    }
});

// Returns 2 for wrong usage and 1 at the first icon that cannot be written, leaving those already
// written in place. OUTDIR must exist beforehand, as writeFileSync creates no folders.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTDIR\n", argv[0]);
        return 2;
    }
    struct Icon { const char* name; int size; bool maskable; };
    for (const Icon& i : {Icon{"icon-192.png", 192, false}, Icon{"icon-512.png", 512, false},
                          Icon{"icon-maskable-512.png", 512, true}}) {
        Texture icon = i.maskable ? Art::MaskableIcon(i.size) : Art::AppIcon(i.size);
        std::string file = std::string(argv[1]) + "/" + i.name;
        if (!write_png(file.c_str(), icon.width, icon.height, icon.pixels.data())) {
            std::fprintf(stderr, "web_icons: cannot write %s\n", file.c_str());
            return 1;
        }
    }
    return 0;
}
