#include "quotecom/zlib_inflate.h"

#include <zlib.h>

#include <algorithm>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace Veko::QuoteCom {

namespace {

#if defined(__x86_64__) && defined(__GNUC__)
#define VEKO_ADLER_AVX2 1

constexpr std::uint64_t kAdlerBase = 65521;

// Whole steps of 32 bytes of the Adler-32 sums `a` and `b`. Blocks of at most 5536 bytes keep
// every 32-bit lane below overflow. In a block, byte t of step j adds 32 for each later step
// (32 times the running sums before each step) and 32 - t in its own step (the weights) to b.
__attribute__((target("avx2"))) void Adler32Avx2(const std::uint8_t*& p, std::size_t& n, std::uint64_t& a,
                                                 std::uint64_t& b)
{
    const __m256i zero = _mm256_setzero_si256();
    const __m256i ones = _mm256_set1_epi16(1);
    const __m256i weights = _mm256_setr_epi8(32, 31, 30, 29, 28, 27, 26, 25, 24, 23, 22, 21, 20, 19, 18, 17, 16, 15,
                                             14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1);
    while (n >= 32) {
        const std::size_t steps = std::min<std::size_t>(n / 32, 5536 / 32);
        __m256i sums = zero, earlier = zero, weighted = zero;
        for (std::size_t j = 0; j < steps; ++j, p += 32) {
            const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
            earlier = _mm256_add_epi32(earlier, sums);
            sums = _mm256_add_epi32(sums, _mm256_sad_epu8(bytes, zero));
            weighted = _mm256_add_epi32(weighted, _mm256_madd_epi16(_mm256_maddubs_epi16(bytes, weights), ones));
        }
        alignas(32) std::uint32_t s[8], e[8], w[8];
        _mm256_store_si256(reinterpret_cast<__m256i*>(s), sums);
        _mm256_store_si256(reinterpret_cast<__m256i*>(e), earlier);
        _mm256_store_si256(reinterpret_cast<__m256i*>(w), weighted);
        std::uint64_t sum = 0, earlierSum = 0, weightedSum = 0;
        for (int i = 0; i < 8; ++i) {
            sum += s[i];
            earlierSum += e[i];
            weightedSum += w[i];
        }
        const std::uint64_t length = steps * 32;
        b = (b + length * a + 32 * earlierSum + weightedSum) % kAdlerBase;
        a = (a + sum) % kAdlerBase;
        n -= length;
    }
}
#endif

// The Adler-32 check value of `n` bytes, as zlib's adler32 gives it; 32 bytes at a step where
// the processor has AVX2 (zlib's own loop takes about three instructions a byte, an eighth of
// the inflate time of a quote answer), zlib's loop for the rest.
std::uint32_t Adler32(const std::uint8_t* p, std::size_t n)
{
    std::uint64_t a = 1, b = 0;
#if defined(VEKO_ADLER_AVX2)
    static const bool avx2 = __builtin_cpu_supports("avx2");
    if (avx2) Adler32Avx2(p, n, a, b);
#endif
    return static_cast<std::uint32_t>(adler32(static_cast<uLong>(b << 16 | a), p, static_cast<uInt>(n)));
}

}  // namespace

Inflated InflateBounded(const std::uint8_t* data, std::size_t length, std::size_t limit, std::vector<std::uint8_t>& out)
{
    out.clear();
    z_stream stream {};
    if (inflateInit(&stream) != Z_OK) return Inflated::Failed;
    constexpr std::size_t kPiece = 1u << 30;  // avail_in and avail_out are 32 bits wide
    Inflated result = Inflated::Failed;
    std::size_t produced = 0;
    std::size_t fed = 0;
    for (;;) {
        if (stream.avail_in == 0 && fed < length) {
            const std::size_t piece = std::min(length - fed, kPiece);
            stream.next_in = const_cast<Bytef*>(data + fed);
            stream.avail_in = static_cast<uInt>(piece);
            fed += piece;
        }
        if (produced == out.size()) {
            if (produced > limit) {
                result = Inflated::TooLarge;
                break;
            }
            out.resize(std::min(limit + 1, std::max<std::size_t>(out.size() * 2, 65536)));
        }
        const std::size_t room = std::min(out.size() - produced, kPiece);
        stream.next_out = out.data() + produced;
        stream.avail_out = static_cast<uInt>(room);
        const int rc = inflate(&stream, Z_NO_FLUSH);
        produced += room - stream.avail_out;
        const bool inputUsed = stream.avail_in == 0 && fed == length;
        if (rc == Z_OK || (rc == Z_BUF_ERROR && stream.avail_in == 0 && !inputUsed)) continue;
        if (rc == Z_STREAM_END || (rc == Z_BUF_ERROR && inputUsed))
            result = produced > limit ? Inflated::TooLarge : rc == Z_STREAM_END ? Inflated::Whole : Inflated::CutShort;
        break;
    }
    inflateEnd(&stream);
    out.resize(std::min(produced, limit));
    return result;
}

struct ZlibBodyInflater::Stream {
    z_stream z {};
    bool ready { false };
};

// The stream inflates raw deflate data: the two header bytes and the check value after the
// data are read here, with the same checks zlib makes (a check value computed faster).
ZlibBodyInflater::ZlibBodyInflater() : m_stream(new Stream)
{
    m_stream->ready = inflateInit2(&m_stream->z, -MAX_WBITS) == Z_OK;
}

ZlibBodyInflater::~ZlibBodyInflater()
{
    if (m_stream->ready) inflateEnd(&m_stream->z);
    delete m_stream;
}

bool ZlibBodyInflater::Inflate(const std::uint8_t* data, std::size_t length, std::uint8_t* out, std::size_t capacity,
                               std::size_t& written)
{
    written = 0;
    z_stream& z = m_stream->z;
    if (!m_stream->ready || length < 2) return false;
    // As zlib: deflate method, a window of at most 32 KiB, the header check, and no preset
    // dictionary (uncompress has none to give).
    const unsigned method = data[0], flags = data[1];
    if ((method * 256 + flags) % 31 != 0 || (method & 0x0F) != Z_DEFLATED || (method >> 4) + 8 > MAX_WBITS ||
        (flags & 0x20))
        return false;
    if (inflateReset(&z) != Z_OK) return false;
    // uncompress takes its lengths as uLong too; bodies here are far shorter.
    z.next_in = const_cast<Bytef*>(data + 2);
    z.avail_in = static_cast<uInt>(length - 2);
    z.next_out = out;
    z.avail_out = static_cast<uInt>(capacity);
    // The whole body and all the room at once: the data ends within this call or fails.
    const int rc = inflate(&z, Z_FINISH);
    written = capacity - z.avail_out;
    if (rc != Z_STREAM_END || z.avail_in < 4) return false;
    // Bytes after the check value are left alone, as uncompress leaves them.
    const std::uint8_t* check = z.next_in;
    const std::uint32_t expected = std::uint32_t { check[0] } << 24 | std::uint32_t { check[1] } << 16 |
        std::uint32_t { check[2] } << 8 | check[3];
    return Adler32(out, written) == expected;
}

}  // namespace Veko::QuoteCom
