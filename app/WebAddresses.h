#pragma once

// The web pages the program links to. The maker's site is a neutral
// placeholder host; the social-network pages name the networks' own hosts.
namespace WebAddresses {

inline constexpr char kWebSite[] = "https://www.quorvane.example/";
inline constexpr char kOnlineHelp[] = "https://www.quorvane.example/help/";
inline constexpr char kFeedback[] = "https://www.quorvane.example/feedback/";
inline constexpr char kForum[] = "https://forum.quorvane.example/";
inline constexpr char kNewsFeed[] = "https://www.quorvane.example/feed/";
inline constexpr char kSeoTips[] = "https://www.quorvane.example/seo-tips/";
inline constexpr char kUpdateFailedHelp[] = "https://www.quorvane.example/help/update-failed/";
inline constexpr char kTwitter[] = "https://twitter.com/quorvane";
inline constexpr char kMySpaceGroup[] = "https://myspace.com/quorvane";
inline constexpr char kFacebookGroup[] = "https://www.facebook.com/groups/quorvane/";
inline constexpr char kFacebookPage[] = "https://www.facebook.com/quorvane";
// The share dialog of the social network, sharing the maker's site.
inline constexpr char kShareLink[] =
    "https://www.facebook.com/sharer/sharer.php?u=https%3A%2F%2Fwww.quorvane.example%2F";

} // namespace WebAddresses
