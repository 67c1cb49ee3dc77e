#pragma once
// Every point of order 1, 2, 4 or 8 on edwards25519, in its canonical
// 32-byte encoding (hex): the identity, (0,-1), (+-sqrt(-1),0) and the four
// points of order 8. Listed from an independent computation over the curve
// equation, not from the code under test. Under any of them as an Ed25519
// public key, the all-zero signature verifies for many messages.

namespace vexora::test {

inline constexpr const char* kSmallOrderKeys[] = {
    "0000000000000000000000000000000000000000000000000000000000000000",
    "0000000000000000000000000000000000000000000000000000000000000080",
    "0100000000000000000000000000000000000000000000000000000000000000",
    "ecffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff7f",
    "26e8958fc2b227b045c3f489f2ef98f0d5dfac05d3c63339b13802886d53fc05",
    "26e8958fc2b227b045c3f489f2ef98f0d5dfac05d3c63339b13802886d53fc85",
    "c7176a703d4dd84fba3c0b760d10670f2a2053fa2c39ccc64ec7fd7792ac037a",
    "c7176a703d4dd84fba3c0b760d10670f2a2053fa2c39ccc64ec7fd7792ac03fa",
};

}  // namespace vexora::test
