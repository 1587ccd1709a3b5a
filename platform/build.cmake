# Every program that links the platform library gets the small-block pool's
# global operator new, also one whose own objects happen not to allocate
# before the library is scanned.
target_link_options(${ZVN_TARGET} INTERFACE "LINKER:--undefined=zvn_memory_pool_anchor")
