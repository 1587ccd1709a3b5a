/*
 * Builds the forwarding player around a ZMovieDS it owns.
 */
#include "sound/movie/movie_player.h"

#include "sound/movie/movie_ds.h"

ZMoviePlayer::ZMoviePlayer() : m_Player(std::make_unique<ZMovieDS>()) {}

ZMoviePlayer::~ZMoviePlayer() = default;
