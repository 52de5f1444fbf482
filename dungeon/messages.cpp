// The message slots, defined here below all their readers (dungeon play and
// the game shell), each holding its Japanese text from the program's first
// instruction, so that a box shown before any start-up step has its text. The
// game shell's language switch (shell/messages.h) points them at the texts of
// the language in force. The help pages, the game hints and the MQ language
// reference are written in data/texts/ (dungeon/data_texts.h). Texts still
// waiting for their full wording name their screen in one line.
#include "dungeon/messages.h"

#include "dungeon/data_texts.h"

namespace {

const char* const kJaAchievementBanner = "★ $0%s$- ★\n\n 実績を記録しました！";
const char* const kJaProgrammingNote =
    "Kestrel言語プログラミングモードです\n（この画面の説明文は準備中です）";
const char* const kJaAchievementScreen[2] = {"まだ１つも実績を解放していません！", "（獲得数=$0%d$-）"};
const char* const kJaAchievementNames[29] = {
    "初勝利",
    "HARDモードを1回クリア",
    "Webランキングに登録",
    "Webランキングで3位以内に入る",
    "迷宮をアップロード",
    "迷宮をダウンロード",
    "ダウンロードした迷宮をプレイ",
    "スライムを設置",
    "ゴーレムを設置",
    "デビルを設置",
    "ドラゴンを設置",
    "剣聖を作成",
    "勇者を作成",
    "スピリアルナイトを作成",
    "ゲームクリア",
    "第二形態に変身",
    "第三形態に変身",
    "27個のアイテム（装備）を獲得",
    "SSSを1個獲得",
    "SSSを10個獲得",
    "SSSを20個獲得",
    "SSSを30個獲得",
    "SSSを40個獲得",
    "SSSを50個獲得",
    "SSSを60個獲得",
    "デイリー迷宮で初勝利",
    "前日のデイリーランキングで3位以内を10回獲得",
    "前日のデイリーランキングで1位を3回獲得",
    "SSSを99個獲得",
};
const char* const kJaBattle[2] = {
    "現在の装備「$0%s$-」では魔法を使えません！",
    "戦闘を終了して迷宮選択画面へ戻ります！\nよろしいですか？",
};
const char* const kJaQueenForms[3] = {
    "女王は「$0第二形態$-」へ変身できるようになりました！",
    "女王が「$0第二形態$-」へ変身しました！",
    "女王が「$0第三形態$-」へ変身しました！",
};
const char* const kJaNet[11] = {
    "インターネットへの接続に失敗しました・・・",
    "Web登録名「%s」\nこの名前で登録します。よろしいですか？",
    "登録名の確認",
    "[ $0%s$- ]をダウンロードしました！\n続けてダウンロードしますか？",
    "他のプレイヤーが作成したダンジョンデータを、ダウンロードしますか？",
    "ダンジョンデータが見つかりません！",
    "ダンジョンデータを読み込めません！",
    "[ $0%s$- ]を削除します！\nよろしいですか？",
    "日付が変わりました。 新しい迷宮を生成します",
    "おめでとうございます！　前日のランキングで $0%d$-位になりました！",
    "前日のランキング",
};
const char* const kJaHumanGoals[11] = {
    "宝を獲得",     "敵を殺す",     "通常攻撃命中", "魔法攻撃命中",
    "味方を回復",   "攻撃を避ける", "罠を避ける",   "レベルアップ",
    "ドラゴンを殺す", "女王に攻撃される（魔法も可）", "女王に通常攻撃命中",
};
const char* const kJaSupportedDevices[1] = {"※対応デバイス … マウス、 キーボード、 コントローラ"};
const char* const kJaHelpMenu[4] = {
    "$0Operation manual$-\n（操作説明）",
    "$2Human happiness$-\n（人間の幸福条件）",
    "$3Game Hints$-\n（ゲームヒント）",
    "MQ Language Help\n（MQ言語説明）",
};
const char* const kJaManualMenu[3] = {"戦闘時の操作", "迷宮作成時の操作", "人間作成時の操作"};
const char* const kJaHumanToolMenu[7] = {
    "$1全人間消去$-",
    "全人間の思考プログラムをデフォルトに戻す",
    "全人間の$0レベル$-を$01アップ$-",
    "全人間の$0レベル$-を1ダウン",
    "全人間の$3回復薬$-を$01アップ$-",
    "全人間の$3回復薬$-を1ダウン",
    "$2設定終了 （BACK）$-",
};
const char* const kJaConfirmDeleteAllHumans = "全ての人間を消去します！\nよろしいですか？";
const char* const kJaConfirmResetAllAi = "全ての人間の思考プログラムをデフォルトに戻します！\nよろしいですか？";
const char* const kJaConfirmDeleteHuman = "No.%d %s\nこの人間を消去しますか？";
const char* const kJaClassNames[14] = {
    "Fighter", "Knight", "Monk",     "Great Monk",   "Rogue",      "Ninja",         "Fire Ninja",
    "Priest",  "Wizard", "Witch",    "Valkyrie",     "Sword Master", "Brave Hero", "Spirial Knight",
};
const char* const kJaClassDescriptions[14] = {
    "Fighter（職業の説明文は準備中です）",      "Knight（職業の説明文は準備中です）",
    "Monk（職業の説明文は準備中です）",         "Great Monk（職業の説明文は準備中です）",
    "Rogue（職業の説明文は準備中です）",        "Ninja（職業の説明文は準備中です）",
    "Fire Ninja（職業の説明文は準備中です）",   "Priest（職業の説明文は準備中です）",
    "Wizard（職業の説明文は準備中です）",       "Witch（職業の説明文は準備中です）",
    "Valkyrie（職業の説明文は準備中です）",     "Sword Master（職業の説明文は準備中です）",
    "Brave Hero（職業の説明文は準備中です）",   "Spirial Knight（職業の説明文は準備中です）",
};
const char* const kJaHappinessNote = " ※人間は、目標を達成すると$0幸福度$-が上がり、殺した時のGhost値が増える";
const char* const kJaEquipmentFormat = "装備品 : %s";
const char* const kJaGoalCaption = "$0目標（幸福条件）：$-";
const char* const kJaHealItemsFormat = "回復アイテム %d";
const char* const kJaAiFormat = "＜AI（MQ言語）＞\n%s";
const char* const kJaWaitTimeFormat = "出現までの時間 %d";
const char* const kJaGameMenu[4] = {"System Settings", "$5Achievements$-", "$3Help$-", "$2Back$-"};
const char* const kJaReturnToTitle[2] = {
    "セーブせずにタイトル画面へ戻ります\nよろしいですか？",
    "タイトル画面へ戻ります\nよろしいですか？",
};
const char* const kJaSelectTips[6] = {
    "迷宮選択画面のヒント（初めての方へ）は準備中です",
    "迷宮選択画面のヒント（Easyクリア後）は準備中です",
    "迷宮選択画面のヒント（Hardクリア後）は準備中です",
    "迷宮選択画面のヒント（Normalクリア後）は準備中です",
    "迷宮選択画面のヒント（2番目の迷宮のクリア後）は準備中です",
    "デイリー迷宮のヒントは準備中です",
};
const char* const kJaBattleTips[3] = {
    "戦闘画面のヒント（1）は準備中です",
    "戦闘画面のヒント（2）は準備中です",
    "戦闘画面のヒント（3）は準備中です",
};
const char* const kJaTutorialHints[6] = {
    "戦闘のチュートリアル（1）は準備中です", "戦闘のチュートリアル（2）は準備中です",
    "戦闘のチュートリアル（3）は準備中です", "戦闘のチュートリアル（Fireの迷宮）は準備中です",
    "戦闘のチュートリアル（Iceの迷宮）は準備中です", "戦闘のチュートリアル（6）は準備中です",
};
const char* const kJaNewHumanFormat = "新たな人間「$0%s$-」が侵攻してきた！";
const char* const kJaBuildMenu[6] = {
    "$0戦闘開始$-",
    "1つ前の迷宮に戻す （Ctrl+Zと同じ処理）",
    "前回の迷宮設定を復元",
    "$1迷宮を初期化$-",
    "デイリーランキングを表示",
    "$2前の画面へ戻る （BACK）$-",
};
const char* const kJaConfirmStartBattle = "戦闘を開始します！\nよろしいですか？\n\n現在の装備「$0%s$-」";
const char* const kJaNoHumans = "人間が設定されていません！\n下のアイコンから人間設定画面へ進んでください";
const char* const kJaNoTreasure = "宝が設置されていません！\n迷宮内に1個以上の宝箱を設置してください";
const char* const kJaEntrancesNotConnected =
    "入口同士が繋がっていません！\n複数の入り口がある場合、それらを迷宮内で繋げる必要があります";
const char* const kJaUnreachableChest = "(%d,%d)の位置に取れない宝箱が存在します！\n壁を掘るか、宝の位置を変えてください";
const char* const kJaNotEnoughGhost = "Ghostが足りません！";
// Buttons 2..16 are formatted with the trap name first, 17 with the item name,
// 20 to 27 with a kind name, 28 with the number of humans.
const char* const kJaBuildTooltips[35] = {
    "メニュー",
    "戦闘開始",
    "穴掘り%s（説明文は準備中です）",
    "壁%s（説明文は準備中です）",
    "%s（罠の説明文は準備中です）",
    "%s（罠の説明文は準備中です）",
    "%s（罠の説明文は準備中です）",
    "%s（罠の説明文は準備中です）",
    "%s（罠の説明文は準備中です）",
    "%s（罠の説明文は準備中です）",
    "%s（罠の説明文は準備中です）",
    "%s（罠の説明文は準備中です）",
    "%s（罠の説明文は準備中です）",
    "%s（罠の説明文は準備中です）",
    "%s（罠の説明文は準備中です）",
    "%s（宝箱の説明文は準備中です）",
    "%s（罠の説明文は準備中です）",
    "女王の装備 : %s",
    "前の画面へ戻る",
    "入口の設置",
    "%s（女王の移動）",
    "%s（魔物の説明文は準備中です）",
    "%s（魔物の説明文は準備中です）",
    "%s（魔物の説明文は準備中です）",
    "%s（魔物の説明文は準備中です）",
    "%s（魔物の説明文は準備中です）",
    "%s（魔物の説明文は準備中です）",
    "%s（魔物の説明文は準備中です）",
    "人間設定（現在 %d 人）",
    "迷宮設定",
    "名前を付けて迷宮を保存",
    "ヘルプ",
    "迷宮をアップロード",
    "",
    "",
};
const char* const kJaBuildHints[10] = {
    "迷宮作成のヒント（罠の設置）は準備中です",
    "迷宮作成のヒント（2）は準備中です",
    "迷宮作成のヒント（戦闘開始）は準備中です",
    "迷宮作成のヒント（壁の罠）は準備中です",
    "迷宮作成のヒント（装備の変更）は準備中です",
    "迷宮作成のヒント（宝箱）は準備中です",
    "迷宮作成のヒント（罠の取り外し）は準備中です",
    "迷宮作成のヒント（実績）は準備中です",
    "迷宮作成のヒント（F1キーでヘルプ）は準備中です",
    "迷宮作成のヒント（おすすめの罠）は準備中です",
};
const char* const kJaBuildQuestions[7] = {
    "迷宮選択画面へ戻ります！\n$1（現在の迷宮設定は破棄されます）$-\nよろしいですか？",
    "前回の迷宮設定を復元しますか？",
    "現在の迷宮をサーバーへ転送します！\n（他の人が、自由にダウンロードできるようになります）\nよろしいですか？\n\n[ DG-File = $0%s$- ]",
    "サーバーへのアップロードに失敗しました・・・",
    "迷宮データのアップロードに成功しました！",
    "＜武器の使用制限＞\n現在の装備「$0%s$-」は、この迷宮では使用できません！",
    "この装備は、この迷宮では使用できません！",
};
const char* const kJaTreasureStolenFormat = "宝箱の「%s」が盗まれた！";
const char* const kJaAllTreasureStolen = "宝箱がすべて盗まれた……";
const char* const kJaTrapNames[13] = {"壁矢", "壁槍", "押し壁", "棘押し", "火炎放射", "磁力", "人挟み",
                                      "跳ね床", "床槍", "MP吸収", "地雷", "宝箱", "冷化石"};
const char* const kJaVictory[2] = {
    "$0侵攻してきた人間共を殲滅しました！　我々魔族の勝利です！$-",
    "侵攻してきた人間共が撤退しました！　我々魔族の勝利です！",
};
const char* const kJaRewards[7] = {
    "タイトルメニューから、「$0迷宮制作モード$-」や「$0デイリー迷宮$-」等が選択可能になりました！",
    "新たな装備「$0%s$-」が使用可能になりました！\n女王に装備したり、宝箱に入れたりできます",
    "\n\n新たな魔物「$0%s$-」が使用可能になりました！\n迷宮制作モードで設置できます",
    "\n\n新トラップ「$0%s$-」が使用可能になりました！\n戦闘前に迷宮へ設置できます",
    "\n\n新たな人間「$0%s$-」が使用可能になりました！\n迷宮制作モードで配置できます",
    "実績を%d以上達成したことにより、\n新たな装備「$0%s$-」が使用可能になりました！",
    "第二形態終了後、「$0第三形態$-」への変身が可能になりました！",
};
const char* const kJaRetry[3] = {
    "時間切れで一応勝利しましたが、もう一度挑戦しますか？\n（迷宮設定を復元できます）",
    "もう一度挑戦しますか？\n（迷宮設定を復元できます）",
    "ゲームクリアおめでとうございます！\n通常モードに新たな迷宮を追加しましたので、是非挑戦してみてください",
};
const char* const kJaConfirmReplaceChest = "この装備は迷宮内の宝箱に入っています！\n宝箱から取り出しますか？";
const char* const kJaConfirmEquipFromChest = "「$0%s$-」は迷宮内の宝箱に入っています！\n宝箱から取り出して装備しますか？";
const char* const kJaDungeonSettingsTips[4] = {
    "残り時間。 クリア時のスコアに影響\n0になると人間達が侵攻を諦め、魔族の勝利となる\n（Ctrl + 左右キーで、1秒ずつ変更）",
    "戦闘中、Zキーでゾンビを生成できる数",
    "壁や罠の設置、戦闘中の魔法使用回数に影響\n但し、迷宮制作モードでは、壁や罠を設置しても消費されない\n（Ctrl + 左右キーで、1ずつ変更）",
    "迷宮の種類を選択\nStone … 通常の迷宮\nFire … 溶岩の迷宮（炎上効果大、冷凍効果弱）\nIce … 氷の迷宮（炎上効果弱、冷凍効果大）",
};
const char* const kJaConfirmResetSource = "ソースを初期状態に戻しますか？";
const char* const kJaChooseDgFile = "使用するDGファイルを選んでください";
const char* const kJaSourceTooLong = "ソースコードが長すぎます！ (最大文字数=%d)";
const char* const kJaSampleAdded = "以降、#%d で処理を実行できます";
const char* const kJaCannotAddSource = "これ以上、ソースを追加できません！";
const char* const kJaTitleMenu[6] = {
    "$0Game Start$-\n（ゲーム開始）",
    "$2Dungeon Edit & Play$-\n（迷宮制作＆プレイ）",
    "$5Dungeon Download & Play$-\n（迷宮をダウンロード＆プレイ）",
    "$4Challenge Daily Dungeon$-\n（毎日変わるデイリー迷宮に挑戦）",
    "Kestrel Language Programming\n（Kestrel言語プログラミングへ）",
    "$1Exit$-\n（ゲーム終了）",
};
const char* const kJaKindNames[8] = {"ヴェネディア", "ゾンビ", "スライムの子供", "バット",
                                     "イビルアイ",   "ゴーレム", "デビル",         "ドラゴン"};
const char* const kJaPrologueChoice[2] = {"よかろう。 では貴様の身体を使わせてもらう", "断る"};
const char* const kJaAiSamples[13] = {
    "ランダム移動",
    "ランダム停止",
    "攻撃範囲に敵がいれば攻撃、そうでなければパス",
    "敵を探して攻撃。視界に敵がいなければパス",
    "HPが少なくなったら逃げる",
    "宝を探す",
    "味方の方へ向かう。いなければパス",
    "周囲の敵数が多い時は味方の方へ、そうでなければ敵を攻撃",
    "自身のHPが少なくなったら、HELPの文字を点滅表示",
    "視界内の全ての敵に印をつける",
    "周囲1マスに敵がいたら攻撃",
    "登場時に文章を表示",
    "登場時に曲変え",
};
const char* const kJaConfirmSave = "ゲームデータを$5セーブ$-します！\nよろしいですか？";
const char* const kJaConfirmLoad = "ゲームデータを$2ロード$-します！\nよろしいですか？";
const char* const kJaConfirmQuit = "MorvaneⅡを終了します！\nよろしいですか？";

}  // namespace

const char* gMsgAchievementBanner = kJaAchievementBanner;
const char* gMsgProgrammingNote = kJaProgrammingNote;
const char* const* gMsgAchievementScreen = kJaAchievementScreen;
const char* const* gMsgAchievementNames = kJaAchievementNames;
const char* const* gMsgBattle = kJaBattle;
const char* const* gMsgQueenForms = kJaQueenForms;
const char* const* gMsgNet = kJaNet;
const char* const* gMsgGameHints = kJaGameHints;
const char* gMsgScriptHelp = kJaScriptHelp;
const char* const* gMsgHumanGoals = kJaHumanGoals;
const char* const* gMsgHelpBattle = kJaHelpBattle;
const char* const* gMsgSupportedDevices = kJaSupportedDevices;
const char* const* gMsgHelpMenu = kJaHelpMenu;
const char* const* gMsgHelpBuild = kJaHelpBuild;
const char* const* gMsgHelpHumans = kJaHelpHumans;
const char* const* gMsgManualMenu = kJaManualMenu;
const char* const* gMsgHumanToolMenu = kJaHumanToolMenu;
const char* gMsgConfirmDeleteAllHumans = kJaConfirmDeleteAllHumans;
const char* gMsgConfirmResetAllAi = kJaConfirmResetAllAi;
const char* gMsgConfirmDeleteHuman = kJaConfirmDeleteHuman;
const char* const* gMsgClassNames = kJaClassNames;
const char* const* gMsgClassDescriptions = kJaClassDescriptions;
const char* gMsgHappinessNote = kJaHappinessNote;
const char* gMsgEquipmentFormat = kJaEquipmentFormat;
const char* gMsgGoalCaption = kJaGoalCaption;
const char* gMsgHealItemsFormat = kJaHealItemsFormat;
const char* gMsgAiFormat = kJaAiFormat;
const char* gMsgWaitTimeFormat = kJaWaitTimeFormat;
const char* const* gMsgGameMenu = kJaGameMenu;
const char* const* gMsgReturnToTitle = kJaReturnToTitle;
const char* const* gMsgSelectTips = kJaSelectTips;
const char* const* gMsgBattleTips = kJaBattleTips;
const char* const* gMsgTutorialHints = kJaTutorialHints;
const char* gMsgNewHumanFormat = kJaNewHumanFormat;
const char* const* gMsgBuildMenu = kJaBuildMenu;
const char* gMsgConfirmStartBattle = kJaConfirmStartBattle;
const char* gMsgNoHumans = kJaNoHumans;
const char* gMsgNoTreasure = kJaNoTreasure;
const char* gMsgEntrancesNotConnected = kJaEntrancesNotConnected;
const char* gMsgUnreachableChest = kJaUnreachableChest;
const char* gMsgNotEnoughGhost = kJaNotEnoughGhost;
const char* const* gMsgBuildTooltips = kJaBuildTooltips;
const char* const* gMsgBuildHints = kJaBuildHints;
const char* const* gMsgBuildQuestions = kJaBuildQuestions;
const char* gMsgTreasureStolenFormat = kJaTreasureStolenFormat;
const char* gMsgAllTreasureStolen = kJaAllTreasureStolen;
const char* const* gMsgTrapNames = kJaTrapNames;
const char* const* gMsgVictory = kJaVictory;
const char* const* gMsgRewards = kJaRewards;
const char* const* gMsgRetry = kJaRetry;
const char* gMsgConfirmReplaceChest = kJaConfirmReplaceChest;
const char* gMsgConfirmEquipFromChest = kJaConfirmEquipFromChest;
const char* const* gMsgDungeonSettingsTips = kJaDungeonSettingsTips;
const char* gMsgConfirmResetSource = kJaConfirmResetSource;
const char* gMsgChooseDgFile = kJaChooseDgFile;
const char* gMsgSourceTooLong = kJaSourceTooLong;
const char* gMsgSampleAdded = kJaSampleAdded;
const char* gMsgCannotAddSource = kJaCannotAddSource;
const char* const* gMsgTitleMenu = kJaTitleMenu;
const char* const* gMsgKindNames = kJaKindNames;
const char* const* gMsgPrologueChoice = kJaPrologueChoice;
const char* const* gMsgAiSamples = kJaAiSamples;
const char* gMsgConfirmSave = kJaConfirmSave;
const char* gMsgConfirmLoad = kJaConfirmLoad;
const char* gMsgConfirmQuit = kJaConfirmQuit;
